// The one pacing rule of every backend: the first frame at once, then at
// most one a refresh, and one that changed only its colours at most 30 a
// second; a frame that must wait is owed and comes when its wait is over.
#include "platform/pixels/pacing.h"

#include <gtest/gtest.h>

namespace {

using pixels::Pacer;

TEST(Pacing, FramesComeAtTheRefreshAndColoursOnlyAtThirtyASecond)
{
    struct Case {
        const char* what;
        bool coloursOnly;
        uint64_t after;  // microseconds after the frame shown last
        bool shownNow;
        uint64_t owedAt;  // when not: after the last frame
    };
    const Case cases[] = {
        {"pixels changed, a refresh later", false, 16667, true, 0},
        {"pixels changed, within the refresh", false, 10000, false, 16667},
        {"only the colours, a refresh later", true, 16667, false, pixels::ColoursOnlyMicros},
        {"only the colours, 33 ms later", true, pixels::ColoursOnlyMicros, true, 0},
    };
    for (const Case& c : cases) {
        Pacer pacer(16667);
        EXPECT_TRUE(pacer.MayShow(c.coloursOnly, 1000)) << c.what << ": the first frame waited";
        pacer.Shown(1000);
        EXPECT_EQ(pacer.MayShow(c.coloursOnly, 1000 + c.after), c.shownNow) << c.what;
        if (c.shownNow) continue;
        ASSERT_TRUE(pacer.OwedAt()) << c.what;
        EXPECT_EQ(*pacer.OwedAt(), 1000 + c.owedAt) << c.what;
        EXPECT_FALSE(pacer.Due(1000 + c.owedAt - 1)) << c.what;
        EXPECT_TRUE(pacer.Due(1000 + c.owedAt)) << c.what;
    }
}

// A display slower than the colours' gap: a palette step waits for its refresh.
TEST(Pacing, ASlowRefreshHoldsColoursToIt)
{
    Pacer pacer(50000);
    pacer.Shown(0);
    EXPECT_FALSE(pacer.MayShow(true, 40000));
    ASSERT_TRUE(pacer.OwedAt());
    EXPECT_EQ(*pacer.OwedAt(), 50000u);
}

TEST(Pacing, AnOwedFrameIsCountedOnceAndGoesWhenNothingIsOwed)
{
    Pacer pacer(16667);
    pacer.Shown(0);
    EXPECT_FALSE(pacer.MayShow(true, 5000));
    EXPECT_FALSE(pacer.MayShow(true, 6000));
    EXPECT_EQ(pacer.Deferred(), 1u) << "frames that pile up behind one wait are one wait";
    pacer.NothingOwed();
    EXPECT_FALSE(pacer.OwedAt());
    // What was shown is lost: a frame at the next refresh, whatever changed.
    pacer.Owe();
    ASSERT_TRUE(pacer.OwedAt());
    EXPECT_EQ(*pacer.OwedAt(), 16667u);
}

// Lost before anything was shown (a window exposed before its first frame):
// nothing is owed, so a wait for the owed frame never comes due at once and
// forever while there is no frame to show.
TEST(Pacing, NothingShownNothingOwed)
{
    Pacer pacer(16667);
    pacer.Owe();
    EXPECT_FALSE(pacer.OwedAt());
    EXPECT_FALSE(pacer.Due(100000));
    EXPECT_TRUE(pacer.MayShow(false, 100000)) << "the first frame shows at once";
}

}  // namespace
