// The scale of the desktop windows (platform/scale.h): its sources read once
// from the environment and the X resource database, the monitor a window is
// on, input turned back.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_record.h"
#include "platform/scale.h"

namespace sdl_backend::detail {

namespace {

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

scale::Sources ReadSources()
{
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
}

// Read once, at the first need, into the backend's record.
const scale::Sources& Sources()
{
    std::optional<scale::Sources>& sources = record.scaleSources;
    if (!sources) sources = ReadSources();
    return *sources;
}

}  // namespace

Area MonitorOf(const RECT& place)
{
    const State& s = Get();
    const SDL_Point centre{s.bounds.x + (place.left + place.right) / 2,
                           s.bounds.y + (place.top + place.bottom) / 2};
    for (int i = 0; i < s.displayCount; ++i) {
        SDL_Rect monitor{};
        if (SDL_GetDisplayBounds(i, &monitor) == 0 && SDL_PointInRect(&centre, &monitor))
            return Area{monitor.x - s.bounds.x, monitor.y - s.bounds.y, monitor.w, monitor.h};
    }
    return Area{0, 0, s.bounds.w, s.bounds.h};
}

int DesktopScale(const RECT& place)
{
    const Area monitor = MonitorOf(place);
    const Area area = AreaOf(place);
    return scale::Choose(Sources(), {area.w, area.h}, {monitor.w, monitor.h});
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
