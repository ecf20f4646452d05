// Choosing the backend by name: ORVANE_BACKEND names one, the first is the default.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend_registry.h"
#include "platform/driver/headless_driver.h"
#include "platform/layer.h"

namespace {

// A backend that fails to open: it writes its reason into the error and returns null. Start must
// pass both on, and the second test compares the text word for word.
const BackendOps* Unreachable(std::string& error)
{
    error = "cannot open the display :99";
    return nullptr;
}

// The order counts: the first entry is the default, and the "known:" list in the error names them
// in this order.
const backend::Entry Backends[] = {
    {"sdl", Unreachable, nullptr},
    {"headless", headless::OpenForRun, nullptr},
};

TEST(BackendRegistry, ChoosesByName)
{
    struct Case {
        const char* wanted;
        const char* chosen;  // null: none
        const char* error;
    };
    // An unset variable and an empty one both mean the default. Names match by exact case, so
    // "Headless" finds nothing.
    const Case cases[] = {
        {nullptr, "sdl", ""},
        {"", "sdl", ""},
        {"sdl", "sdl", ""},
        {"headless", "headless", ""},
        {"Headless", nullptr, "ORVANE_BACKEND: no backend 'Headless' (known: sdl, headless)"},
        {"x11", nullptr, "ORVANE_BACKEND: no backend 'x11' (known: sdl, headless)"},
    };
    for (const Case& c : cases) {
        const char* name = c.wanted ? c.wanted : "(unset)";
        std::string error;
        const backend::Entry* entry = backend::Choose(Backends, c.wanted, error);
        if (c.chosen == nullptr) {
            EXPECT_EQ(entry, nullptr) << name;
        } else {
            // Fatal, because the next line reads through the pointer.
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_STREQ(entry->name, c.chosen) << name;
        }
        EXPECT_EQ(error, c.error) << name;
    }
    std::string error;
    EXPECT_EQ(backend::Choose({}, "sdl", error), nullptr);
    EXPECT_EQ(error, "no backend is built into this program");
}

TEST(BackendRegistry, StartsTheChosenBackendOrSaysWhyNot)
{
    const char* saved = std::getenv("ORVANE_BACKEND");
    // Copied before setenv runs, since changing the environment may invalidate the pointer getenv
    // returned.
    const std::string restore = saved ? saved : "";

    setenv("ORVANE_BACKEND", "headless", 1);
    std::string error;
    const backend::Started started = backend::Start(Backends, error);
    ASSERT_EQ(started.ops, &headless::Ops());
    int16_t width = 0, height = 0;
    started.ops->screenSize(&width, &height);
    EXPECT_EQ(width, headless::RunWidth);
    EXPECT_EQ(height, headless::RunHeight);
    platform::Open(*started.ops, platform::Screen{width, height});
    EXPECT_EQ(&backend::Current(), &headless::Ops());
    backend::Stop(started);
    EXPECT_NE(&backend::Current(), &headless::Ops()) << "stopped: no backend in use";

    unsetenv("ORVANE_BACKEND");
    // Emptied so that the text checked below can come from the second Start alone.
    error.clear();
    EXPECT_EQ(backend::Start(Backends, error).ops, nullptr) << "the default cannot open";
    EXPECT_EQ(error, "cannot open the display :99");

    if (saved) setenv("ORVANE_BACKEND", restore.c_str(), 1);
}

}  // namespace
