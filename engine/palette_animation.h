// Palette animation: at a fixed interval the 235 entries move one place toward
// index 0 and a new colour enters at 234 (for a palette darkened by Bugify, the
// colour leaving index 0 re-enters there), and the entries are handed out to
// be animated, which changes the picture's colours without a redraw. When the
// palette duration has passed, the same tick first renews the palette.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Picture;

// Runs a palette tick when `now` has passed the palette's nextTickAt; the next
// is due intervalMs after this one. Times compare as plain unsigned 32-bit
// numbers.
void TickPalette(Picture& picture, int32_t intervalMs, DWORD now);
// On a device that animates palettes, moves the entries and hands them out in
// the picture's step; the first tick on any other device is the last to run.
void PaletteTick(Picture& picture, DWORD now);
