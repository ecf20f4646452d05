// The pointer and saver mode: cursor position in the layer's coordinates,
// warping, hiding the cursor; sdl_cover.cpp keeps the cover and the grabs.
#include <algorithm>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_wayland.h"

namespace sdl_backend::detail {

POINT CursorPos()
{
    const State& s = Get();
    // Once motion has been reported, the position it reported: SDL's global
    // state is refreshed on X11 only by raw input events, which synthetic and
    // some real pointer moves do not produce, so it can lag behind for good.
    if (const std::optional<POINT> last = s.translator.LastPosition()) return *last;
    // A compositor tells a client where the pointer is only once it moves over
    // the client's window: until then, the middle of the screen, so that the
    // corner check finds nothing.
    if (OnWayland())
        return POINT{static_cast<int16_t>(s.bounds.w / 2), static_cast<int16_t>(s.bounds.h / 2)};
    int x = 0;
    int y = 0;
    // Before any motion: the global state, which works before the window
    // exists (the corner check at start).
    SDL_GetGlobalMouseState(&x, &y);
    // An ordinary window shows the screen from the shown part's corner on,
    // wherever a window manager put it.
    if (s.window && s.kind == State::Kind::Ordinary) {
        int fromX = 0, fromY = 0;
        SDL_GetWindowPosition(s.window, &fromX, &fromY);
        x = s.shown.x + (x - fromX) / s.scale;
        y = s.shown.y + (y - fromY) / s.scale;
    } else {
        x -= s.bounds.x;
        y -= s.bounds.y;
    }
    return POINT{static_cast<int16_t>(std::clamp(x, -32768, 32767)),
                 static_cast<int16_t>(std::clamp(y, -32768, 32767))};
}

void SetCursorPos(int16_t x, int16_t y)
{
    State& s = Get();
    // A compositor moves the pointer only itself (and the nudge is not needed
    // where none is set by hand).
    if (OnWayland()) return;
    const int16_t cx = static_cast<int16_t>(std::clamp<int>(x, 0, s.bounds.w - 1));
    const int16_t cy = static_cast<int16_t>(std::clamp<int>(y, 0, s.bounds.h - 1));
    // Motion from before the warp must be reported before the warp's own move,
    // or the program would measure it from the new place.
    TakePendingEvents();
    if (s.window && s.kind == State::Kind::Ordinary)
        SDL_WarpMouseInWindow(s.window, (cx - s.shown.x) * s.scale, (cy - s.shown.y) * s.scale);
    else
        SDL_WarpMouseGlobal(s.bounds.x + cx, s.bounds.y + cy);
    s.translator.Warped(cx, cy, s.queue);
}

void SetSaverMode(bool on)
{
    State& s = Get();
    s.saverMode = on;
    if (on) {
        SDL_DisableScreenSaver();  // the server's own blanking must not cover the picture
        SDL_ShowCursor(SDL_DISABLE);
        if (!EnsureWindow()) return;
        SDL_RaiseWindow(s.window);
        CoverOn();
    } else {
        CoverOff();
        SDL_ShowCursor(SDL_ENABLE);
        SDL_EnableScreenSaver();
    }
}

}  // namespace sdl_backend::detail
