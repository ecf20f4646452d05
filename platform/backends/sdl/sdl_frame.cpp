/*
 * Converts between the layer's rectangles and the desktop's in whole pixels. DesktopArea and
 * LayerCorner must compute the same half growth, or a moved window would drift.
 */
#include "platform/backends/sdl/sdl_frame.h"

#include <algorithm>

namespace sdl_backend {

Area AreaOf(const RECT& rect)
{
    // An inverted rectangle gets size 0, never a negative one.
    return Area{rect.left, rect.top, std::max(rect.right - rect.left, 0),
                std::max(rect.bottom - rect.top, 0)};
}

int16_t Coordinate(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

bool SamePlace(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

Area DesktopArea(const RECT& place, int scale, const Area& monitor)
{
    const Area area = AreaOf(place);
    // At scale 2, 100,100 to 300,200 becomes 400 by 200 with its corner at 0,50.
    const int w = area.w * scale, h = area.h * scale;
    const int x = area.x - (w - area.w) / 2, y = area.y - (h - area.h) / 2;
    // Only a scaled window grows past where the layer put it.
    if (scale == 1) return Area{x, y, w, h};
    // The inner max keeps clamp's bounds in order when the window is larger than the monitor; it
    // then starts at the monitor's corner.
    return Area{std::clamp(x, monitor.x, std::max(monitor.x, monitor.x + monitor.w - w)),
                std::clamp(y, monitor.y, std::max(monitor.y, monitor.y + monitor.h - h)), w, h};
}

POINT LayerCorner(int x, int y, const RECT& place, int scale)
{
    const Area area = AreaOf(place);
    return POINT{Coordinate(x + (area.w * scale - area.w) / 2),
                 Coordinate(y + (area.h * scale - area.h) / 2)};
}

bool InDragArea(const FrameWindow& window, int x, int y, int scale)
{
    const RECT& r = window.dragArea;
    // At scale 2, pixels 10 and 11 both test as 5.
    x /= std::max(scale, 1);
    y /= std::max(scale, 1);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace sdl_backend
