/*
 * Works out rectangles alone, with no X calls and no state: taking the origin's corner off turns
 * the root window's coordinates into the layer's. CoverPlaces keeps both forms for each window,
 * LayerMonitors only the layer's, cut to its screen.
 */
#include "platform/backends/sdl/x11/cover_layout.h"

#include <algorithm>

namespace sdl_backend {

std::vector<CoverPlace> CoverPlaces(bool perMonitor, const Area& root,
                                    const std::vector<Area>& monitors, Origin origin)
{
    const auto place = [origin](const Area& window) {
        return CoverPlace{window,
                          Area{window.x - origin.x, window.y - origin.y, window.w, window.h}};
    };
    std::vector<CoverPlace> places;
    if (perMonitor)
        for (const Area& monitor : monitors)
            if (monitor.w > 0 && monitor.h > 0) places.push_back(place(monitor));
    // Monitors of no width or height were passed over above, so a list of nothing else also ends
    // with the root, and the result is never empty.
    if (places.empty()) places.push_back(place(root));
    return places;
}

MonitorLayout LayerMonitors(const std::vector<Area>& monitors, int primary, Origin origin,
                            int width, int height)
{
    MonitorLayout layout;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Area& m = monitors[i];
        const int left = std::max(m.x - origin.x, 0), top = std::max(m.y - origin.y, 0);
        const int right = std::min(m.x - origin.x + m.w, width);
        const int bottom = std::min(m.y - origin.y + m.h, height);
        // With the origin at x 1920, a monitor from 0 to 1920 gets left 0 and right 0, and is left
        // out.
        if (left >= right || top >= bottom) continue;
        // `primary` counts the monitors given, the layout's counts those kept, so it is taken
        // before the push.
        if (static_cast<int>(i) == primary)
            layout.primary = static_cast<int>(layout.monitors.size());
        layout.monitors.push_back(
            RECT{Coordinate(left), Coordinate(top), Coordinate(right), Coordinate(bottom)});
    }
    return layout;
}

}  // namespace sdl_backend
