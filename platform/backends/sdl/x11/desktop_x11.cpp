// What the desktop windows ask of X11 itself: whether a window manager runs,
// its active window, the dialog type and another program's window to be
// transient for, raising a window without taking the focus, calling off a
// move.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/x11/x11.h"

namespace sdl_backend::detail {

// False too for a window that is not on X11: X11Of then gives a null display, which the functions
// here take as nothing to do.
bool HasWindowManager(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    return x.display && ManagerRuns(x.display);
}

void RaiseWithoutFocus(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return;
    XRaiseWindow(x.display, x.window);
}

void MarkAsDialog(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return;
    const Atom dialog = AtomOf(x.display, "_NET_WM_WINDOW_TYPE_DIALOG");
    // Format 32 means an array of C longs to Xlib, even where a long has 64 bits. An Atom is as
    // wide as a long, so its address can be passed as it is.
    XChangeProperty(x.display, x.window, AtomOf(x.display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
}

void KeepOutOfManagersHands(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return;
    XSetWindowAttributes attributes{};
    // The server looks at this flag when the window is mapped, and then maps it without asking a
    // window manager: set it before the window is shown.
    attributes.override_redirect = True;
    XChangeWindowAttributes(x.display, x.window, CWOverrideRedirect, &attributes);
}

bool ShowWithoutFocus(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return false;
    // Mapping and raising ask for no focus. The flush sends both now, without waiting for the next
    // call that would.
    XMapRaised(x.display, x.window);
    XFlush(x.display);
    return true;
}

uint64_t DesktopActiveWindow()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return 0;
    // Asked before any window of ours may exist: a connection of its own.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window active = 0;
    // A property that is not set still gives Success, with type None and count 0, so the type and
    // count are checked before the data is read.
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           AtomOf(display, "_NET_ACTIVE_WINDOW"), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && count == 1 && data)
        active = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    XCloseDisplay(display);
    // A window of our own that is active gives 0, the same answer as when none was found.
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop)
        if (window && X11Of(window->window).window == active) return 0;
    return active;
}

void SetTransientFor(SDL_Window* window, uint64_t other)
{
    const X11Window x = X11Of(window);
    // 0 is DesktopActiveWindow's answer for none, and leaves the window without a hint.
    if (!x.display || other == 0) return;
    XSetTransientForHint(x.display, x.window, static_cast<::Window>(other));
}

bool AnyButtonHeld(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    // Fails when the pointer is on another screen than the window's, which counts as no button
    // held.
    if (!XQueryPointer(x.display, x.window, &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    // The mask holds the modifier keys too: Shift alone (1) gives false, Button1 (256) gives true.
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
    // The order is the protocol's: the pointer's place on the root, the direction (here the
    // cancel), the button, then who asks.
    SendToManager(x, AtomOf(x.display, "_NET_WM_MOVERESIZE"),
                  {rootX, rootY, Cancel, Button1 /* the hit test's */, FromApplication});
    XFlush(x.display);
}

}  // namespace sdl_backend::detail
