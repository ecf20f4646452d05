// Which monitor a centred window and the corner belong to, when the screen is
// made of several monitors of different sizes and places, and where a window
// goes that is placed beside another.
//
// A window centred "on the screen" is centred on the primary monitor, or,
// when none is marked, on the one holding the cursor (else the first), so it
// never straddles a seam. The corner that keeps the saver from starting is
// the bottom-right CornerSize square of the monitor reaching furthest right,
// of those the lowest: where a pointer pushed to the bottom right ends up.
//
// The rules only, on a layout of monitors: no state of the layer's, so a
// backend may place windows by them too (monitors.h applies them to the
// backend's monitors and the cursor now).
#pragma once

#include "platform/backend.h"

namespace monitors {

constexpr int16_t CornerSize = 30;

// Whether `point` lies in `rect` (its right and bottom edges outside).
bool Holds(const RECT& rect, POINT point);

// For a layout (no monitors: the screen is one).
RECT ForCentring(const MonitorLayout& layout, POINT cursor, int16_t screenWidth,
                 int16_t screenHeight);
RECT CornerSquare(const MonitorLayout& layout, int16_t screenWidth, int16_t screenHeight);
// Where a window at `window` goes when the monitors change: where it is while
// its centre is on one of them (or it covers the whole screen, as the saver's
// does), else centred on the monitor for centring. Returns its top-left corner.
POINT KeptOnMonitor(const RECT& window, const MonitorLayout& layout, POINT cursor,
                    int16_t screenWidth, int16_t screenHeight);

// A window of width x height put beside `window` on `monitor`, `gap` pixels
// apart: to its right, else to its left, else below it, else above it, the
// first of these where it lies wholly on the monitor without covering
// `window`, lined up with its top (or left) edge as far as the monitor lets;
// with room nowhere, on the side with the most room, kept on the monitor.
constexpr int16_t Gap = 8;
RECT Beside(const RECT& window, int16_t width, int16_t height, const RECT& monitor, int16_t gap);
// The monitor holding the centre of `window`, else the first.
RECT Holding(const MonitorLayout& layout, const RECT& window, int16_t screenWidth,
             int16_t screenHeight);

}  // namespace monitors
