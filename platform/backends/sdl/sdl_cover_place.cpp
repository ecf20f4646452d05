// Where the cover window goes on X11, and where it really is.
//
// A window manager (and XWayland's, which is the compositor's) treats a
// borderless window as an ordinary one: it may place it anywhere, under its
// panels. Asking for the fullscreen state before the window is first mapped
// makes every manager that follows the desktop's conventions put it at the
// output's bounds, above its panels, and give it the keyboard; with several
// monitors it is asked to span them all. With no manager the window stays
// where it was made, at the monitors' bounds. Input positions come in the
// window's coordinates, so they are turned into the screen's from where the
// server says the window is, never from where it was asked to be.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>
#include <vector>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_x11.h"

namespace sdl_backend::detail {

namespace {

// Monitors at the top, bottom, left and right edge of the bounds, as indices
// in SDL's order, which on X11 is the server's.
std::vector<long> EdgeMonitors()
{
    const State& s = Get();
    long edges[4] = {0, 0, 0, 0};
    for (int i = 0; i < s.displayCount; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.y == s.bounds.y) edges[0] = i;
        if (r.y + r.h == s.bounds.y + s.bounds.h) edges[1] = i;
        if (r.x == s.bounds.x) edges[2] = i;
        if (r.x + r.w == s.bounds.x + s.bounds.w) edges[3] = i;
    }
    return {edges, edges + 4};
}

}  // namespace

void ShowCoverWindow(SDL_Window* window)
{
    const X11Window x = X11Of(window);
    if (x.display) {
        // The state a manager reads when the window is first mapped.
        const Atom states[] = {AtomOf(x.display, "_NET_WM_STATE_FULLSCREEN"),
                               AtomOf(x.display, "_NET_WM_STATE_ABOVE")};
        XChangeProperty(x.display, x.window, AtomOf(x.display, "_NET_WM_STATE"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(states), 2);
    }
    SDL_ShowWindow(window);
    if (x.display && Get().displayCount > 1) {
        std::vector<long> edges = EdgeMonitors();
        edges.push_back(1);  // the request's source: an application
        SendToManager(x, AtomOf(x.display, "_NET_WM_FULLSCREEN_MONITORS"), edges);
    }
    if (x.display) XFlush(x.display);
}

// Whether a window manager holds the window in the fullscreen state at a
// monitor's bounds (or all of them): without a manager the state is only what
// was asked for, and the window is wherever others put it.
bool CoverIsFullscreen(Display* display, ::Window window, const SDL_Rect& at)
{
    bool atMonitor = SDL_RectEquals(&at, &Get().bounds);
    for (int i = 0; i < Get().displayCount && !atMonitor; ++i) {
        SDL_Rect monitor{};
        atMonitor = SDL_GetDisplayBounds(i, &monitor) == 0 && SDL_RectEquals(&at, &monitor);
    }
    if (!atMonitor) return false;
    if (!ManagerRuns(display)) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, AtomOf(display, "_NET_WM_STATE"), 0, 32, False, XA_ATOM,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    bool fullscreen = false;
    const Atom wanted = AtomOf(display, "_NET_WM_STATE_FULLSCREEN");
    if (data && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            if (reinterpret_cast<const Atom*>(data)[i] == wanted) fullscreen = true;
    if (data) XFree(data);
    return fullscreen;
}

void AskCoverFullscreen(Display* display, ::Window window)
{
    constexpr long Add = 1;
    SendToManager(X11Window{display, window}, AtomOf(display, "_NET_WM_STATE"),
                  {Add, static_cast<long>(AtomOf(display, "_NET_WM_STATE_FULLSCREEN")),
                   static_cast<long>(AtomOf(display, "_NET_WM_STATE_ABOVE")), 1});
}

// XWayland names itself by an extension from version 23.1 on, and before that
// only by its outputs' names.
bool IsXWayland(Display* display)
{
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &firstEvent, &firstError)) return true;
    if (!XQueryExtension(display, "RANDR", &opcode, &firstEvent, &firstError)) return false;
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) return false;
    bool xwayland = false;
    for (int i = 0; i < resources->noutput && !xwayland; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (!output) continue;
        xwayland = output->name && std::strncmp(output->name, "XWAYLAND", 8) == 0;
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return xwayland;
}

WindowOrigin ScreenOrigin(Display* display, ::Window window)
{
    const SDL_Rect& bounds = Get().bounds;
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY,
                               &child))
        return WindowOrigin{};
    return WindowOrigin{rootX - bounds.x, rootY - bounds.y};
}

}  // namespace sdl_backend::detail
