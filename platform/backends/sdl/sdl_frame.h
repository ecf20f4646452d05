// Where the desktop windows go that show the layer's frame.
//
// Outside saver mode each visible top-level window of the frame has a
// borderless desktop window of its own at its place, showing that rectangle of
// the layer's screen, each pixel scale x scale on a dense screen; in saver
// mode one window covers every monitor. Arithmetic on the frame's data only:
// everything here is in the layer's screen pixels.
#pragma once

#include "platform/backend.h"

namespace sdl_backend {

// A rectangle of the layer's screen, in screen pixels.
struct Area {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Area&) const = default;
};

Area AreaOf(const RECT& rect);
bool SamePlace(const RECT& a, const RECT& b);
// A screen position as the layer's 16-bit coordinates, clamped.
int16_t Coordinate(int value);

// The desktop rectangle of a window the layer has at `place`, shown at
// `scale`: scale times its size, around the same centre, kept on `monitor`
// as far as it fits.
Area DesktopArea(const RECT& place, int scale, const Area& monitor);
// Where the layer's window is once the desktop has put the corner of the
// rectangle showing it at x, y: the inverse of DesktopArea on the monitor.
POINT LayerCorner(int x, int y, const RECT& place, int scale);

// Whether a point of the desktop window (its own pixels, scaled) lies in the
// window's drag area (the layer's window pixels).
bool InDragArea(const FrameWindow& window, int x, int y, int scale);

}  // namespace sdl_backend
