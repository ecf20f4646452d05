// Where the cover's windows go on X11 for a layout of monitors, and the
// monitors as the layer sees them. Arithmetic on rectangles only.
//
// On a server of its own the cover is one window over the whole root window:
// whatever monitors come and go, no part of the root shows beside it. Under a
// compositor (XWayland) each monitor has a window of its own at its bounds,
// which the compositor makes fullscreen on that output. The layer's screen
// keeps the size it had when the program started, its corner at `origin` in
// the root's coordinates; what a window shows beyond it is black.
#pragma once

#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_geometry.h"

namespace sdl_backend {

struct CoverPlace {
    Area window;  // in the root window's coordinates
    Area shown;   // the part of the layer's screen it shows, in the layer's coordinates
    bool operator==(const CoverPlace&) const = default;
};

struct Origin {
    int x = 0;
    int y = 0;
};

// `monitors` in the root's coordinates; none: the root is one monitor.
std::vector<CoverPlace> CoverPlaces(bool perMonitor, const Area& root,
                                    const std::vector<Area>& monitors, Origin origin);

// The monitors in the layer's coordinates, each cut to the layer's screen
// (width x height); a monitor wholly off it is left out, and with it the
// mark of the primary one (-1 when it went, or none was marked).
MonitorLayout LayerMonitors(const std::vector<Area>& monitors, int primary, Origin origin,
                            int width, int height);

}  // namespace sdl_backend
