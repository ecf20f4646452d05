// The monitors: the X server's RandR monitors where it has them (with the
// primary one marked), else SDL's displays, of which the first is the primary.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/backends/sdl/sdl_internal.h"

namespace sdl_backend::detail {

namespace {

// Moves a monitor's box so that the bounds' corner is 0,0; right and bottom lie one past the last
// pixel. With bounds.x = -1920, a monitor at x = 0, 2560 wide, spans 1920 to 4480. The edges must
// fit 16 bits.
RECT Relative(int x, int y, int w, int h, const SDL_Rect& bounds)
{
    return RECT{static_cast<int16_t>(x - bounds.x), static_cast<int16_t>(y - bounds.y),
                static_cast<int16_t>(x - bounds.x + w), static_cast<int16_t>(y - bounds.y + h)};
}

// Returns true only when at least one monitor was added; otherwise the caller asks SDL.
bool ReadRandr(const SDL_Rect& bounds, MonitorLayout& layout)
{
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5.
    if (XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
        for (int i = 0; i < count; ++i) {
            // Taken before the push, so the size is the index this monitor is about to get. With
            // none marked, primary keeps its default.
            if (found[i].primary) layout.primary = static_cast<int>(layout.monitors.size());
            layout.monitors.push_back(
                Relative(found[i].x, found[i].y, found[i].width, found[i].height, bounds));
        }
        if (found != nullptr) XRRFreeMonitors(found);
    }
    XCloseDisplay(display);
    return !layout.monitors.empty();
}

}  // namespace

MonitorLayout ReadMonitors(const SDL_Rect& bounds)
{
    MonitorLayout layout;
    if (ReadRandr(bounds, layout)) return layout;
    layout = MonitorLayout{};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect rect{};
        // A display whose bounds cannot be read is left out, so later ones get lower indices than
        // SDL's.
        if (SDL_GetDisplayBounds(i, &rect) == 0)
            layout.monitors.push_back(Relative(rect.x, rect.y, rect.w, rect.h, bounds));
    }
    if (!layout.monitors.empty()) layout.primary = 0;
    return layout;
}

}  // namespace sdl_backend::detail
