// Scanline composition: the twenty pattern types that turn a column value and
// a row value (or, for a few types, wave samples taken straight from
// WaveTable) into each pixel's palette index 0..234.
//
// A scanline is composed from x = Width - 2 down to 0: Width - 1 pixels, the
// last entry of the buffer is never written. The alternating types read and
// toggle ImageState.alternate once per composed pixel, so what they show
// depends on how many pixels were composed before.
#pragma once

#include <cstdint>

// Composes scanline ImageState.currentRow into ImageState.scanline.
void ComposeScanline();

// The mirrored variant that value v selects: (v / mirrorDivisor) mod 4 picks v
// itself or one of three mirrored profile sums of the pixel (x, y); their
// absolute value when `absolute` is set.
int32_t MirrorChoice(int32_t v, int x, int y, bool absolute);
