// Palette animation: at a fixed interval the 235 entries move one place toward
// index 0 and a new colour enters at 234 (for a palette darkened by Bugify, the
// colour leaving index 0 re-enters there), and the entries are handed to the
// platform palette, which changes the picture's colours without a redraw.
// When the palette duration has passed, the same tick first renews the palette.
#pragma once

#include <cstdint>

#include "engine/cycle_palette.h"

// Runs a palette tick when the tick count has passed the palette's nextTickAt;
// the next is due intervalMs after this one ends. Times compare as plain
// unsigned 32-bit numbers.
void TickPalette(CyclePalette* palette, int32_t intervalMs);
void PaletteTick(CyclePalette* palette);
