// Scanline composition: the twenty pattern types that turn a column value and
// a row value (or, for a few types, wave samples taken straight from
// WaveTable) into each pixel's palette index 0..234.
//
// A scanline is composed from x = Width - 2 down to 0: Width - 1 pixels, the
// last entry of the buffer is never written. The alternating types read and
// toggle ImageState.alternate once per composed pixel, so what they show
// depends on how many pixels were composed before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/quick_divide.h"

struct Picture;

// Values that depend only on the image and on WaveTable (which stays fixed
// while an image is painted), worked out once per image instead of once per
// pixel: the column wave samples WS(x / columnPeriods[k]) of types 6, 7, 8 and
// 16, the column XOR terms of types 2, 5 and 17, and the image's divisors.
struct ImageTables {
    uint32_t imageNumber = 0;
    uint32_t tableVersion = 0;
    int count = -1;
    int waves = 0;
    std::vector<int16_t> columnWaves;  // `waves` rows of `count` samples
    std::vector<uint8_t> xorTerms;     // w(x) for every composed x
    // (v / mirrorDivisor) mod 12 for every v a pixel can have: both the four
    // mirrored variants (mod 4) and type 8's three (mod 3) read it.
    std::vector<uint8_t> mirrorTurns;
    QuickDivisor xorDivisor;
    QuickDivisor wrapX;             // maxX
    QuickDivisor wrapY;             // maxY
    std::vector<int16_t> zeroWave;  // `count` zeros
    std::vector<uint32_t> sums;     // scratch of the wave average
    std::vector<int16_t> averages;  // the wave average of every pixel

    const int16_t* ColumnWave(int k) const { return &columnWaves[static_cast<size_t>(k) * count]; }
};

// Composes scanline ImageState.currentRow into ImageState.scanline.
void ComposeScanline(Picture& picture);

// The mirrored variant that value v selects: (v / mirrorDivisor) mod 4 picks v
// itself or one of three mirrored profile sums of the pixel (x, y); their
// absolute value when `absolute` is set.
int32_t MirrorChoice(Picture& picture, int32_t v, int x, int y, bool absolute);
