// What the desktop windows ask of X11 itself: whether a window manager runs,
// and raising a window without taking the focus.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/backends/sdl/sdl_internal.h"

namespace sdl_backend::detail {

namespace {

struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
};

X11Window X11Of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return X11Window{};
    return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace

bool HasWindowManager(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return false;
    // A manager that follows the desktop conventions names its check window on the root.
    const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x.display, DefaultRootWindow(x.display), check, 0, 1,
                                          False, XA_WINDOW, &type, &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

void RaiseWithoutFocus(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return;
    XRaiseWindow(x.display, x.window);
}

}  // namespace sdl_backend::detail
