// What the desktop windows ask of X11 itself: whether a window manager runs,
// the dialog type, raising a window without taking the focus, calling off a
// move.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_x11.h"

namespace sdl_backend::detail {

bool HasWindowManager(SDL_Window* window)
{
    // Without an X display the answer is false, the same as when no manager runs.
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
    // Xlib reads format 32 data as an array of longs, which is how an Atom is stored, so its
    // address can be passed as it is. Replacing leaves the dialog type as the only one listed.
    XChangeProperty(x.display, x.window, AtomOf(x.display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
}

bool AnyButtonHeld(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (!x.display) return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    // The query fails when the pointer is on another X screen; that counts as no button held.
    if (!XQueryPointer(x.display, x.window, &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    // The mask also carries modifiers such as Shift and Caps Lock, so only the button bits are
    // tested.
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
    SendToManager(x, AtomOf(x.display, "_NET_WM_MOVERESIZE"),
                  {rootX, rootY, Cancel, Button1 /* the hit test's */, FromApplication});
    // Xlib buffers requests; without the flush the cancel could wait there until some later call
    // sends it.
    XFlush(x.display);
}

}  // namespace sdl_backend::detail
