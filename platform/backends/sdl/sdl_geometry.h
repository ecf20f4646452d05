// Where the desktop windows go that show the layer's windows.
//
// Outside saver mode each visible top-level window of the frame has a
// borderless desktop window of its own showing its picture, each pixel
// scale x scale on a dense screen; in saver mode one window covers every
// monitor. At scale 1 a desktop window is at its window's place. Scaled, it
// is placed as the layer placed its window, with the distances scaled: from
// its owner's corner, or from its monitor's (centred on the monitor when that
// does not fit), centred on its monitor, or beside the window it was put
// beside; it is kept on its monitor. Afterwards its corner follows the
// layer's window's through an anchor, and the layer's through its own when
// the desktop moves it. Arithmetic on the frame's data only: everything here
// is in the screen's pixels (the server's, less the corner of every
// monitor's bounding box).
#pragma once

#include <optional>

#include "platform/backend.h"
#include "platform/pixels/frame_parts.h"

namespace sdl_backend {

// A rectangle of the screen, in screen pixels.
using pixels::Area;

Area AreaOf(const RECT& rect);
RECT RectOf(const Area& area);  // clamped to the layer's coordinates
bool SamePlace(const RECT& a, const RECT& b);
// A screen position as the layer's 16-bit coordinates, clamped.
int16_t Coordinate(int value);

// A layer window's corner and its desktop window's at one moment: at scale s,
// the desktop's corner is at (x, y) + s * (the layer's corner - layer).
struct Anchor {
    POINT layer{};
    int x = 0;
    int y = 0;
};

// What a desktop window is first placed from, besides its layer window.
struct PlacedFrom {
    Area monitor;                       // the monitor it is to show on
    std::optional<Anchor> owner;        // its owner's corners, when it has one shown
    std::optional<Area> beside;         // with Placed::Beside: that window's desktop area
    std::optional<Area> besideMonitor;  // and that window's monitor
};

// Where the desktop first shows the layer's window at `scale`.
Area FirstArea(const FrameWindow& window, int scale, const PlacedFrom& from);
// Where it shows once the layer has moved its window to `place` (same size).
Area FollowedArea(const RECT& place, int scale, const Anchor& anchor, const Area& monitor);
// The layer's corner once the desktop has put the desktop window's corner at x, y.
POINT LayerCornerAt(int x, int y, const Anchor& anchor, int scale);
// A w x h rectangle at x, y moved onto the monitor as far as it fits (to
// its top-left corner when it is larger).
Area KeptOn(Area area, const Area& monitor);

// Whether a point of the desktop window (its own pixels, scaled) lies in the
// window's drag area (the layer's window pixels).
bool InDragArea(const FrameWindow& window, int x, int y, int scale);

}  // namespace sdl_backend
