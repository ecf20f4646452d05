// What the desktop windows ask of X11 itself: whether a window manager runs,
// raising a window without taking the focus, calling off a move.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_x11.h"

namespace sdl_backend::detail {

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

bool AnyButtonHeld(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(x.display, x.window, &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    return (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
}

void CancelMove(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return;
    constexpr long Cancel = 11;  // _NET_WM_MOVERESIZE_CANCEL
    constexpr long FromApplication = 1;
    int rootX = 0, rootY = 0;
    SDL_GetGlobalMouseState(&rootX, &rootY);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = XInternAtom(x.display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = rootX;
    event.xclient.data.l[1] = rootY;
    event.xclient.data.l[2] = Cancel;
    event.xclient.data.l[3] = Button1;  // the hit test's
    event.xclient.data.l[4] = FromApplication;
    XSendEvent(x.display, DefaultRootWindow(x.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x.display);
}

}  // namespace sdl_backend::detail
