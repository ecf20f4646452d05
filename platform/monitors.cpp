#include "platform/monitors.h"

#include "platform/drawing/display.h"

namespace monitors {

namespace {

std::vector<RECT> Rects(const MonitorLayout& layout, int16_t screenWidth, int16_t screenHeight)
{
    if (!layout.monitors.empty()) return layout.monitors;
    return {RECT{0, 0, screenWidth, screenHeight}};
}

bool Holds(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

}  // namespace

RECT ForCentring(const MonitorLayout& layout, POINT cursor, int16_t screenWidth,
                 int16_t screenHeight)
{
    const std::vector<RECT> rects = Rects(layout, screenWidth, screenHeight);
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
    if (window.left <= 0 && window.top <= 0 && window.right >= screenWidth &&
        window.bottom >= screenHeight)
        return corner;
    const POINT centre{static_cast<int16_t>((window.left + window.right) / 2),
                       static_cast<int16_t>((window.top + window.bottom) / 2)};
    for (const RECT& rect : Rects(layout, screenWidth, screenHeight))
        if (Holds(rect, centre)) return corner;
    const RECT on = ForCentring(layout, cursor, screenWidth, screenHeight);
    const int width = window.right - window.left, height = window.bottom - window.top;
    return POINT{static_cast<int16_t>(on.left + (on.right - on.left - width) / 2),
                 static_cast<int16_t>(on.top + (on.bottom - on.top - height) / 2)};
}

RECT ForCentring()
{
    const BackendOps& ops = backend::Current();
    return ForCentring(ops.monitors(), ops.cursorPos(), display::Width(), display::Height());
}

bool InCorner(POINT point)
{
    return Holds(CornerSquare(backend::Current().monitors(), display::Width(), display::Height()),
                 point);
}

}  // namespace monitors
