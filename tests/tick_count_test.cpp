// How long until the tick count reaches a given tick, on both clocks.
#include <gtest/gtest.h>

#include "platform/driver/headless_driver.h"
#include "platform/layer.h"
#include "platform/system/tick_count.h"

namespace {

TEST(MicrosUntilTest, VirtualClockCountsWholeMilliseconds)
{
    struct Case {
        DWORD now;
        DWORD tick;
        uint64_t micros;
    };
    const Case cases[] = {
        {1000, 1005, 5000},     {1000, 1000, 0},  // reached
        {1000, 999, 0},                           // passed
        {0xFFFFFFFEu, 3, 5000},                   // across the wrap
        {5, 0xFFFFFFF0u, 0},                      // far behind is passed, not 4 billion ms ahead
    };
    for (const Case& c : cases) {
        headless::Open(16, 16, display::DeviceKind::Palette, c.now);
        EXPECT_EQ(tick_count::MicrosUntil(c.tick), c.micros) << c.now << " -> " << c.tick;
    }
}

TEST(MicrosUntilTest, RealClockEndsWithinTheTickBefore)
{
    // The headless backend's ops on the system's clock.
    static const BackendOps onSystemClock = [] {
        BackendOps ops = headless::Ops();
        ops.clock = Clock::System;
        return ops;
    }();
    platform::Open(onSystemClock, platform::Screen{16, 16});
    const DWORD now = GetTickCount();
    const uint64_t micros = tick_count::MicrosUntil(now + 2);
    // Part of this millisecond is gone (and the next may have begun).
    EXPECT_GT(micros, 0u);
    EXPECT_LE(micros, 2000u);
    EXPECT_EQ(tick_count::MicrosUntil(now), 0u);
}

}  // namespace
