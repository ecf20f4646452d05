// A window filled by the display server itself, with no image sent: what a
// first frame of one colour needs. The server fills its own pixels, where an
// image would have it map and read each page of a fresh shared-memory image
// (at 3840x2160, 33 MB: about half of the first frame's time).
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/backends/sdl/sdl_present.h"

namespace sdl_backend::detail {

bool FillWindow(SDL_Window* window, uint32_t pixel)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const ::Window target = info.info.x11.window;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, target, &attributes)) return false;
    const GC gc = XCreateGC(display, target, 0, nullptr);
    XSetForeground(display, gc, pixel);
    XFillRectangle(display, target, gc, 0, 0, static_cast<unsigned>(attributes.width),
                   static_cast<unsigned>(attributes.height));
    XFreeGC(display, gc);
    // As SDL does after an image: the frame is on the screen on return.
    XSync(display, False);
    return true;
}

}  // namespace sdl_backend::detail
