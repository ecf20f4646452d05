// The monitors: the X server's RandR monitors where it has them (with the
// primary one marked), else SDL's displays, of which the first is the primary.
// SDL leaves out an output the server calls disconnected even while it shows
// a part of the screen, so on X11 RandR's word decides the screen's bounds too.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/backends/sdl/sdl_internal.h"

namespace sdl_backend::detail {

RootMonitors RandrMonitors(Display* display)
{
    RootMonitors found;
    int event = 0, error = 0, major = 0, minor = 0;
    if (XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        XRRMonitorInfo* monitors =
            XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
        for (int i = 0; i < count; ++i) {
            if (monitors[i].primary) found.primary = static_cast<int>(found.areas.size());
            found.areas.push_back(
                Area{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
        }
        if (monitors != nullptr) XRRFreeMonitors(monitors);
    }
    return found;
}

RootMonitors ReadRootMonitors()
{
    RootMonitors found;
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        if (Display* display = XOpenDisplay(nullptr)) {
            found = RandrMonitors(display);
            XCloseDisplay(display);
        }
        if (!found.areas.empty()) return found;
    }
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect rect{};
        if (SDL_GetDisplayBounds(i, &rect) == 0)
            found.areas.push_back(Area{rect.x, rect.y, rect.w, rect.h});
    }
    if (!found.areas.empty()) found.primary = 0;
    return found;
}

SDL_Rect BoundsOf(const RootMonitors& monitors)
{
    SDL_Rect box{};
    for (const Area& a : monitors.areas) {
        const SDL_Rect r{a.x, a.y, a.w, a.h};
        if (box.w == 0)
            box = r;
        else
            SDL_UnionRect(&box, &r, &box);
    }
    return box;
}

}  // namespace sdl_backend::detail
