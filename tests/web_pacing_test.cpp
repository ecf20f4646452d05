// When the web page sends a frame: at once when nothing was sent yet or the
// refresh has passed, owed until the refresh (or the colours' own gap) when
// not, and nothing when nothing changed.
#include <gtest/gtest.h>

#include "platform/backends/web/web_pacing.h"

namespace web_backend {
namespace {

constexpr uint64_t Refresh = 16667;

TEST(WebPacing, SendsNowOwesOrWaits)
{
    using Kind = Pace::Kind;
    struct Case {
        const char* what;
        Changes changes;
        std::optional<uint64_t> lastSent;
        uint64_t now;
        Kind kind;
        uint64_t at;
    };
    const Case cases[] = {
        {"the first frame", {}, std::nullopt, 5, Kind::Now, 0},
        {"nothing changed", {}, 1000, 900000, Kind::Nothing, 0},
        {"pixels within the refresh",
         {true, false},
         1000,
         1000 + Refresh - 1,
         Kind::OweUntil,
         1000 + Refresh},
        {"pixels a refresh later", {true, false}, 1000, 1000 + Refresh, Kind::Now, 0},
        {"pixels and colours a refresh later", {true, true}, 1000, 1000 + Refresh, Kind::Now, 0},
        {"colours only a refresh later",
         {false, true},
         1000,
         1000 + Refresh,
         Kind::OweUntil,
         1000 + ColoursOnlyMicros},
        {"colours only their own gap later",
         {false, true},
         1000,
         1000 + ColoursOnlyMicros,
         Kind::Now,
         0},
    };
    for (const Case& c : cases) {
        const Pace pace = Decide(c.changes, c.lastSent, c.now, Refresh);
        EXPECT_EQ(pace.kind, c.kind) << c.what;
        if (c.kind == Kind::OweUntil) {
            EXPECT_EQ(pace.at, c.at) << c.what;
        }
    }
}

// A display slower than the colours' gap: every frame waits for its refresh.
TEST(WebPacing, ASlowRefreshHoldsColoursToIt)
{
    const Pace pace = Decide({false, true}, 0, 20000, 50000);
    EXPECT_EQ(pace.kind, Pace::Kind::OweUntil);
    EXPECT_EQ(pace.at, 50000u);
}

}  // namespace
}  // namespace web_backend
