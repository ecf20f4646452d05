/*
 * Chooses monitors and window positions by rectangle arithmetic alone. The rules that take a
 * layout first turn it into a list of rectangles, then pick one by index, by a point it holds or
 * by its edges. KeptOnMonitor falls back on the centring rule once no monitor holds the window's
 * centre, while Beside works on one monitor its caller has picked.
 */
#include "platform/monitor_rules.h"

#include <algorithm>

namespace monitors {

namespace {

// Never empty, which the calls to front() below rely on: without monitors, the whole screen is the
// one entry.
std::vector<RECT> Rects(const MonitorLayout& layout, int16_t screenWidth, int16_t screenHeight)
{
    if (!layout.monitors.empty()) return layout.monitors;
    return {RECT{0, 0, screenWidth, screenHeight}};
}

}  // namespace

// Monitors sharing a seam never both hold a point: x = 1920 is outside 0 to 1920 but inside 1920
// to 3840.
bool Holds(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

RECT ForCentring(const MonitorLayout& layout, POINT cursor, int16_t screenWidth,
                 int16_t screenHeight)
{
    const std::vector<RECT> rects = Rects(layout, screenWidth, screenHeight);
    // An index outside the list, negative included, counts as no primary.
    if (layout.primary >= 0 && layout.primary < static_cast<int>(rects.size()))
        return rects[layout.primary];
    for (const RECT& rect : rects) {
        if (Holds(rect, cursor)) return rect;
    }
    return rects.front();
}

RECT CornerSquare(const MonitorLayout& layout, int16_t screenWidth, int16_t screenHeight)
{
    const std::vector<RECT> rects = Rects(layout, screenWidth, screenHeight);
    RECT chosen = rects.front();
    for (const RECT& rect : rects) {
        // On a full tie the earlier monitor stays.
        if (rect.right > chosen.right ||
            (rect.right == chosen.right && rect.bottom > chosen.bottom))
            chosen = rect;
    }
    return RECT{static_cast<int16_t>(chosen.right - CornerSize),
                static_cast<int16_t>(chosen.bottom - CornerSize), chosen.right, chosen.bottom};
}

POINT KeptOnMonitor(const RECT& window, const MonitorLayout& layout, POINT cursor,
                    int16_t screenWidth, int16_t screenHeight)
{
    const POINT corner{window.left, window.top};
    // Tested before the centre, which for a window over the whole screen may fall in a gap between
    // monitors.
    if (window.left <= 0 && window.top <= 0 && window.right >= screenWidth &&
        window.bottom >= screenHeight)
        return corner;
    const POINT centre{static_cast<int16_t>((window.left + window.right) / 2),
                       static_cast<int16_t>((window.top + window.bottom) / 2)};
    for (const RECT& rect : Rects(layout, screenWidth, screenHeight))
        if (Holds(rect, centre)) return corner;
    const RECT on = ForCentring(layout, cursor, screenWidth, screenHeight);
    const int width = window.right - window.left, height = window.bottom - window.top;
    // Width 400 on a monitor from 1920 to 3200 gives 1920 + (1280 - 400) / 2 = 2360.
    return POINT{static_cast<int16_t>(on.left + (on.right - on.left - width) / 2),
                 static_cast<int16_t>(on.top + (on.bottom - on.top - height) / 2)};
}

RECT Beside(const RECT& window, int16_t width, int16_t height, const RECT& monitor, int16_t gap)
{
    // `low` wins when the range is inverted: height 900 on a monitor from 0 to 768 makes `high`
    // -132, and the result is 0.
    const auto clamp = [](int value, int low, int high) {
        return static_cast<int16_t>(std::max(low, std::min(value, high)));
    };
    const int16_t alongY = clamp(window.top, monitor.top, monitor.bottom - height);
    const int16_t alongX = clamp(window.left, monitor.left, monitor.right - width);
    const auto at = [&](int x, int y) {
        return RECT{static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<int16_t>(x + width), static_cast<int16_t>(y + height)};
    };
    const int right = window.right + gap, left = window.left - gap - width;
    const int below = window.bottom + gap, above = window.top - gap - height;
    // The height is tested too, as alongY cannot make a window taller than the monitor fit.
    if (right + width <= monitor.right && height <= monitor.bottom - monitor.top)
        return at(right, alongY);
    if (left >= monitor.left && height <= monitor.bottom - monitor.top) return at(left, alongY);
    if (below + height <= monitor.bottom && width <= monitor.right - monitor.left)
        return at(alongX, below);
    if (above >= monitor.top && width <= monitor.right - monitor.left) return at(alongX, above);
    // No room: where the most of it stays clear of the window.
    const int roomRight = monitor.right - window.right, roomLeft = window.left - monitor.left;
    // With a monitor from 0 to 1024, a window from 200 to 900 and width 300, the left has more
    // room (200 against 124); x = -108 is clamped to 0, overlapping the window by 100.
    const int x = roomRight >= roomLeft ? right : left;
    return at(clamp(x, monitor.left, monitor.right - width), alongY);
}

RECT Holding(const MonitorLayout& layout, const RECT& window, int16_t screenWidth,
             int16_t screenHeight)
{
    const std::vector<RECT> rects = Rects(layout, screenWidth, screenHeight);
    const POINT centre{static_cast<int16_t>((window.left + window.right) / 2),
                       static_cast<int16_t>((window.top + window.bottom) / 2)};
    for (const RECT& rect : rects) {
        if (Holds(rect, centre)) return rect;
    }
    return rects.front();
}

}  // namespace monitors
