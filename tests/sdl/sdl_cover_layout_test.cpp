// Where the cover's windows go for a layout of monitors, and the monitors as
// the layer sees them, on a screen that keeps the size it started with.
#include "platform/backends/sdl/x11/cover_layout.h"

#include <gtest/gtest.h>

namespace {

using sdl_backend::Area;
using sdl_backend::CoverPlace;
using sdl_backend::CoverPlaces;
using sdl_backend::LayerMonitors;
using sdl_backend::Origin;

TEST(CoverLayout, WindowsForALayout)
{
    // In each CoverPlace the first area is on the root and the second is the same area as the
    // layer counts it, less the origin. With the origin at 1024, 0 the root's left edge is -1024
    // to the layer.
    struct Case {
        const char* what;
        // False gives one window over the whole root and leaves the list of monitors unused. True
        // gives one for each monitor, or the root if the list is empty, so that there is a window
        // either way.
        bool perMonitor;
        Area root;
        std::vector<Area> monitors;
        Origin origin;
        std::vector<CoverPlace> places;
    };
    const Area one{0, 0, 1024, 768}, two{1024, 0, 1024, 768};
    const Case cases[] = {
        {"a server of its own: the whole root, whatever the monitors",
         false,
         {0, 0, 2048, 768},
         {one, two},
         {},
         {{{0, 0, 2048, 768}, {0, 0, 2048, 768}}}},
        {"a monitor added left of where the screen started: the layer's corner stays",
         false,
         {0, 0, 2048, 768},
         {{0, 0, 1024, 768}, {1024, 0, 1024, 768}},
         {1024, 0},
         {{{0, 0, 2048, 768}, {-1024, 0, 2048, 768}}}},
        {"under a compositor: a window for each output",
         true,
         {0, 0, 2048, 768},
         {one, two},
         {},
         {{one, one}, {two, two}}},
        {"under a compositor, no monitors known: the root",
         true,
         {0, 0, 800, 600},
         {},
         {},
         {{{0, 0, 800, 600}, {0, 0, 800, 600}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoverPlaces(c.perMonitor, c.root, c.monitors, c.origin), c.places) << c.what;
}

TEST(CoverLayout, MonitorsAsTheLayerSeesThem)
{
    struct Case {
        const char* what;
        std::vector<Area> monitors;
        // An index into monitors, or -1 for none.
        int primary;
        Origin origin;
        std::vector<RECT> seen;
        int primarySeen;
    };
    // The screen is 1824 x 768. A monitor starting at 1824 has nothing on it and is left out, so a
    // primary index of 1 becomes -1. One from 1000 to 2024 is cut at 1824. The origin is taken off
    // first: 100, 50 becomes 0, 0.
    const Case cases[] = {
        {"both on the screen",
         {{0, 0, 1024, 768}, {1024, 0, 800, 600}},
         1,
         {},
         {{0, 0, 1024, 768}, {1024, 0, 1824, 600}},
         1},
        {"one added past the screen's right edge: left out, the primary mark with it",
         {{0, 0, 1824, 768}, {1824, 0, 1024, 768}},
         1,
         {},
         {{0, 0, 1824, 768}},
         -1},
        {"one reaching past the edge: cut to the screen",
         {{1000, 0, 1024, 768}},
         0,
         {},
         {{1000, 0, 1824, 768}},
         0},
        {"the screen's corner elsewhere on the root",
         {{100, 50, 640, 480}},
         -1,
         {100, 50},
         {{0, 0, 640, 480}},
         -1},
    };
    for (const Case& c : cases) {
        const MonitorLayout layout = LayerMonitors(c.monitors, c.primary, c.origin, 1824, 768);
        // Has to hold before the loop, which indexes the result by the expected count.
        ASSERT_EQ(layout.monitors.size(), c.seen.size()) << c.what;
        for (size_t i = 0; i < c.seen.size(); ++i) {
            const RECT& got = layout.monitors[i];
            EXPECT_TRUE(got.left == c.seen[i].left && got.top == c.seen[i].top &&
                        got.right == c.seen[i].right && got.bottom == c.seen[i].bottom)
                << c.what << ": monitor " << i;
        }
        EXPECT_EQ(layout.primary, c.primarySeen) << c.what;
    }
}

}  // namespace
