/*
 * Asks SDL for the native X11 handles behind one of its windows.
 */
#include "platform/backends/sdl/sdl_x11.h"

#include <SDL_syswm.h>

namespace sdl_backend::detail {

X11Window X11Of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return X11Window{};
    return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace sdl_backend::detail
