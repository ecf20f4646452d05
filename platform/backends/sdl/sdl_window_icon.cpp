// The desktop windows' icon: the picture the executable gave Open, handed to
// SDL for each window as it is made (SDL copies it, so the surface lives only
// for the call).
#include "platform/backends/sdl/sdl_internal.h"

namespace sdl_backend::detail {

void SetWindowIcon(SDL_Window* window)
{
    WindowIcon& icon = Get().icon;
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.rgb.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height) * 3)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.rgb.data(), icon.width, icon.height, 24, icon.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace sdl_backend::detail
