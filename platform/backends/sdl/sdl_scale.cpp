// The scale of the ordinary window (platform/scale.h): its sources read once
// from the environment and the X resource database, the window placed so its
// centre stays where the layer put the windows it frames, input turned back.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/scale.h"

namespace sdl_backend::detail {

namespace {

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

const scale::Sources& Sources()
{
    static const scale::Sources sources = [] {
        scale::Sources read;
        read.orvaneScale = Variable("ORVANE_SCALE");
        read.gdkScale = Variable("GDK_SCALE");
        const char* driver = SDL_GetCurrentVideoDriver();
        read.nativeWayland = driver && std::strcmp(driver, "wayland") == 0;
        if (driver && std::strcmp(driver, "x11") == 0) {
            // The database is the server's as the program starts; SDL keeps its
            // own connection to itself.
            if (Display* display = XOpenDisplay(nullptr)) {
                if (const char* database = XResourceManagerString(display))
                    read.xftDpi = scale::Resource(database, "Xft.dpi");
                XCloseDisplay(display);
            }
        }
        return read;
    }();
    return sources;
}

// The monitor holding the area's centre, in the server's coordinates.
SDL_Rect MonitorOf(const Area& area)
{
    const State& s = Get();
    const SDL_Point centre{s.bounds.x + area.x + area.w / 2, s.bounds.y + area.y + area.h / 2};
    for (int i = 0; i < s.displayCount; ++i) {
        SDL_Rect monitor{};
        if (SDL_GetDisplayBounds(i, &monitor) == 0 && SDL_PointInRect(&centre, &monitor))
            return monitor;
    }
    return s.bounds;
}

}  // namespace

int OrdinaryScale(const Area& area)
{
    const SDL_Rect monitor = MonitorOf(area);
    return scale::Choose(Sources(), {area.w, area.h}, {monitor.w, monitor.h});
}

SDL_Point OrdinaryWindowPosition(const Area& area, int factor)
{
    const State& s = Get();
    const SDL_Rect monitor = MonitorOf(area);
    const int w = area.w * factor, h = area.h * factor;
    const int x = s.bounds.x + area.x - (w - area.w) / 2;
    const int y = s.bounds.y + area.y - (h - area.h) / 2;
    return SDL_Point{std::clamp(x, monitor.x, std::max(monitor.x, monitor.x + monitor.w - w)),
                     std::clamp(y, monitor.y, std::max(monitor.y, monitor.y + monitor.h - h))};
}

const scale::Sources& ScaleSources() { return Sources(); }

void ScaleBack(SDL_Event& event, int factor)
{
    if (event.type == SDL_MOUSEMOTION) {
        event.motion.x /= factor;
        event.motion.y /= factor;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        event.button.x /= factor;
        event.button.y /= factor;
    }
}

}  // namespace sdl_backend::detail
