#include "platform/backends/sdl/sdl_frame.h"

#include <algorithm>

namespace sdl_backend {

Area FramingArea(const std::vector<RECT>& windows, int screenWidth, int screenHeight,
                 std::optional<Area> previous)
{
    int left = screenWidth, top = screenHeight, right = 0, bottom = 0;
    for (const RECT& r : windows) {
        // Only what lies on the screen can be shown: the screen is all that is composed.
        const int l = std::max<int>(r.left, 0), t = std::max<int>(r.top, 0);
        const int rr = std::min<int>(r.right, screenWidth),
                  b = std::min<int>(r.bottom, screenHeight);
        if (l >= rr || t >= b) continue;
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, rr);
        bottom = std::max(bottom, b);
    }
    if (left < right && top < bottom) return Area{left, top, right - left, bottom - top};
    if (previous && previous->w > 0 && previous->h > 0) return *previous;
    return Area{0, 0, screenWidth, screenHeight};
}

std::vector<RECT> WindowPlaces(const DisplayFrame& frame)
{
    std::vector<RECT> places;
    for (const FrameWindow& window : frame.windows) places.push_back(window.place);
    return places;
}

std::string ActiveTitle(const DisplayFrame& frame, const char* fallback)
{
    for (const FrameWindow& window : frame.windows)
        if (window.active && !window.title.empty()) return window.title;
    return fallback;
}

}  // namespace sdl_backend
