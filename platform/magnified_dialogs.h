// The layer's dialogs magnified on a dense screen, for a display that shows
// one picture of the whole screen (the saver's cover, a web page): the
// dialogs shown at the scale of platform/scale.h, each pixel repeated
// (sharp), while what lies under them stays at the screen's own resolution.
//
// Each visible top-level window other than one covering the whole screen (the
// saver's) is drawn magnified about the centre the layer gave it and kept on
// its monitor; dialogs that overlap (a message box over the prompt) are
// magnified as one. A position over a magnified dialog is turned back into the
// layer's, any other is the layer's as it is. The layer never knows: its
// windows, their places and its screen stay as they are. Arithmetic on the
// frame's data only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/scale.h"

namespace magnified {

struct Magnified {
    RECT from;  // the dialog on the layer's screen (what of it lies on the screen)
    RECT to;    // where it is shown: `scale` times as large, in screen pixels
    int scale = 1;
};
bool operator==(const Magnified& a, const Magnified& b);

// The dialogs among `windows` (bottom first) that are shown magnified, bottom
// first: those whose scale for their monitor is above 1.
std::vector<Magnified> MagnifiedDialogs(const std::vector<RECT>& windows, int screenWidth,
                                        int screenHeight, const MonitorLayout& monitors,
                                        const scale::Sources& sources);

// The layer's point for a screen point: over a magnified dialog (the topmost
// holding it), divided back into the dialog; elsewhere unchanged.
POINT ToLayer(const std::vector<Magnified>& dialogs, POINT at);

// Screen rows top to bottom - 1 (none when equal).
struct Rows {
    int top = 0;
    int bottom = 0;
    bool operator==(const Rows&) const = default;
};

// The screen rows to convert and draw again when the magnified dialogs go
// from `before` to `now` and the screen's rows `changed` were drawn: every
// row of a dialog that came, went or moved, and the rows a changed row of a
// shown dialog is magnified into.
Rows RowsToRedraw(const std::vector<Magnified>& before, const std::vector<Magnified>& now,
                  Rows changed);

// The display's pixel for each system-palette index.
using ColourTable = std::array<uint32_t, 256>;

// Draws screen row `row` of the magnified dialogs, bottom first, into `out`:
// `width` pixels showing the screen from column `left` on.
void DrawMagnifiedRow(const std::vector<Magnified>& dialogs, const uint8_t* screen, int screenWidth,
                      const ColourTable& table, int row, int left, int width, uint32_t* out);

}  // namespace magnified
