/*
 * Works out where desktop windows go and converts positions between them and the layer's windows.
 * FirstArea chooses the starting place; from then on an anchor, a pair of matching corners, ties
 * the two together, with FollowedArea going from layer to desktop and LayerCornerAt going back. No
 * state is kept here, so both directions must be given the same anchor and scale to agree.
 */
#include "platform/backends/sdl/sdl_geometry.h"

#include <algorithm>

#include "platform/monitor_rules.h"

namespace sdl_backend {

namespace {

bool Fits(const Area& area, const Area& monitor)
{
    return area.x >= monitor.x && area.y >= monitor.y && area.x + area.w <= monitor.x + monitor.w &&
           area.y + area.h <= monitor.y + monitor.h;
}

Area CentredOn(int w, int h, const Area& monitor)
{
    return KeptOn(Area{monitor.x + (monitor.w - w) / 2, monitor.y + (monitor.h - h) / 2, w, h},
                  monitor);
}

}  // namespace

// A rectangle with its edges reversed keeps its corner and gets size 0, not a negative one.
Area AreaOf(const RECT& rect)
{
    return Area{rect.left, rect.top, std::max(rect.right - rect.left, 0),
                std::max(rect.bottom - rect.top, 0)};
}

int16_t Coordinate(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// Each edge is clamped by itself, so a rectangle across the limit shrinks: x 32000 with width 2000
// ends at 32767, 767 wide.
RECT RectOf(const Area& a)
{
    return RECT{Coordinate(a.x), Coordinate(a.y), Coordinate(a.x + a.w), Coordinate(a.y + a.h)};
}

bool SamePlace(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

Area KeptOn(Area area, const Area& monitor)
{
    // On a monitor from 0 to 1920, an 800 wide area may start at 0 to 1120, so x 1500 becomes
    // 1120. The max keeps the upper limit from falling below the lower one when the area is wider
    // than the monitor, which std::clamp does not allow.
    area.x = std::clamp(area.x, monitor.x, std::max(monitor.x, monitor.x + monitor.w - area.w));
    area.y = std::clamp(area.y, monitor.y, std::max(monitor.y, monitor.y + monitor.h - area.h));
    return area;
}

// The order of the cases decides: beside another window first, then relative to the owner, then
// relative to the monitor. A Beside window with no area to go by falls through to the later cases.
Area FirstArea(const FrameWindow& window, int scale, const PlacedFrom& from)
{
    const Area place = AreaOf(window.place);
    const bool scaled = scale > 1;
    const int w = place.w * scale, h = place.h * scale;
    // Beside a window, whatever its scale: beside its desktop window.
    if (window.placed == Placed::Beside && from.beside) {
        const Area monitor = from.besideMonitor.value_or(from.monitor);
        const RECT beside = monitors::Beside(RectOf(*from.beside), Coordinate(w), Coordinate(h),
                                             RectOf(monitor), Coordinate(monitors::Gap * scale));
        // Only the corner comes from the 16-bit result; the size stays as scaled.
        return Area{beside.left, beside.top, w, h};
    }
    if (from.owner) {
        // With the owner's corner at 100 in the layer and 200 on the desktop, a window at 150 goes
        // to 200 + 50 * 2 = 300 at scale 2.
        const Area at{from.owner->x + (place.x - from.owner->layer.x) * scale,
                      from.owner->y + (place.y - from.owner->layer.y) * scale, w, h};
        if (window.placed == Placed::Centred && scaled) return CentredOn(w, h, from.monitor);
        // Only a scaled window grows past where the layer put it.
        return scaled ? KeptOn(at, from.monitor) : at;
    }
    // Otherwise where the layer put it is where it shows, at its own size.
    if (!scaled) return place;
    if (window.placed == Placed::Centred) return CentredOn(w, h, from.monitor);
    const Area at{from.monitor.x + (place.x - from.monitor.x) * scale,
                  from.monitor.y + (place.y - from.monitor.y) * scale, w, h};
    // A window that would cross the monitor's edge is centred, not pushed back to the edge.
    return Fits(at, from.monitor) ? at : CentredOn(w, h, from.monitor);
}

Area FollowedArea(const RECT& place, int scale, const Anchor& anchor, const Area& monitor)
{
    const Area area = AreaOf(place);
    const Area at{anchor.x + (area.x - anchor.layer.x) * scale,
                  anchor.y + (area.y - anchor.layer.y) * scale, area.w * scale, area.h * scale};
    // Only a scaled window grows past where the layer put it.
    return scale <= 1 ? at : KeptOn(at, monitor);
}

POINT LayerCornerAt(int x, int y, const Anchor& anchor, int scale)
{
    // A scale below 1 counts as 1, which also rules out dividing by zero.
    scale = std::max(scale, 1);
    // Division drops the remainder: at scale 2, with the anchor at 200 for layer 100, a desktop x
    // of 205 gives 102.
    return POINT{Coordinate(anchor.layer.x + (x - anchor.x) / scale),
                 Coordinate(anchor.layer.y + (y - anchor.y) / scale)};
}

bool InDragArea(const FrameWindow& window, int x, int y, int scale)
{
    const RECT& r = window.dragArea;
    x /= std::max(scale, 1);
    y /= std::max(scale, 1);
    // The right and bottom edges are outside, so an empty drag area holds no point.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace sdl_backend
