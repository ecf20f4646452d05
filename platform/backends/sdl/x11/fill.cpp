// A window filled by the display server itself, with no image sent: what a
// first frame of one colour needs. The server fills its own pixels, where an
// image would have it map and read each page of a fresh shared-memory image
// (at 3840x2160, 33 MB: about half of the first frame's time).
#include <X11/Xlib.h>

#include "platform/backends/sdl/sdl_present.h"
#include "platform/backends/sdl/x11/x11.h"

namespace sdl_backend::detail {

bool FillWindow(SDL_Window* window, uint32_t pixel)
{
    const X11Window x = X11Of(window);
    if (!x.display) return false;
    Display* display = x.display;
    const ::Window target = x.window;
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
