// The X11 side of an SDL window, for the code that asks the X server itself.
// Not for use outside this folder.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

namespace sdl_backend::detail {

struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
};

// The window's display and X window; empty when it is not an X11 window.
X11Window X11Of(SDL_Window* window);

}  // namespace sdl_backend::detail
