// The pointer and saver mode: cursor position in the layer's coordinates,
// warping, hiding the cursor (but over a dialog on the cover); sdl_cover.cpp
// and x11/x11_cover.cpp keep the cover and the grabs.
#include <algorithm>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/wayland/wayland_cover.h"
#include "platform/backends/sdl/x11/x11_cover.h"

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
    // A desktop window shows the layer's window from its corner on, wherever
    // the desktop put it.
    if (const DesktopWindow* under = DesktopWindowUnderPointer()) {
        int fromX = 0, fromY = 0;
        SDL_GetWindowPosition(under->window, &fromX, &fromY);
        x = under->shown.place.left + (x - fromX) / under->scale;
        y = under->shown.place.top + (y - fromY) / under->scale;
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
    if (X11CoverOpen()) {
        X11CoverWarp(cx, cy, s.queue);
        s.translator.Warped(cx, cy, s.queue);
        return;
    }
    TakePendingEvents();
    // Into the topmost desktop window holding the point, else the screen's.
    const DesktopWindow* into = nullptr;
    for (const std::unique_ptr<DesktopWindow>& window : s.desktop) {
        const RECT& r = window->shown.place;
        if (cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) into = window.get();
    }
    if (into)
        SDL_WarpMouseInWindow(into->window, (cx - into->shown.place.left) * into->scale,
                              (cy - into->shown.place.top) * into->scale);
    else
        SDL_WarpMouseGlobal(s.bounds.x + cx, s.bounds.y + cy);
    s.translator.Warped(cx, cy, s.queue);
}

void SetSaverMode(bool on)
{
    State& s = Get();
    s.saverMode = on;
    if (on) {
        // The X server's own blanking must not cover the picture. A
        // compositor's idle timeouts go on (its later ones, say turning the
        // outputs off), and a key that ends the saver is activity to it.
        if (!OnWayland()) SDL_DisableScreenSaver();
        // Hidden until a frame says otherwise.
        SDL_ShowCursor(SDL_DISABLE);
        if (!EnsureWindow()) return;
        if (s.window) SDL_RaiseWindow(s.window);
        CoverOn();
    } else {
        CoverOff();
        SDL_ShowCursor(SDL_ENABLE);
        if (!OnWayland()) SDL_EnableScreenSaver();
    }
}

void FollowFrameCursor(const DisplayFrame& frame)
{
    if (!Get().saverMode) return;
    X11CoverCursor(frame.cursorShown);
    // SDL changes the window's cursor only when the state changes.
    SDL_ShowCursor(frame.cursorShown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace sdl_backend::detail
