// The two shape tables: SineTable, one constant period of a sine wave, and
// WaveTable, the working wave that palettes and images are made from. Both
// hold 2048 steps; every reader reduces its index modulo 2048.
#pragma once

#include <array>
#include <cstdint>

#include "engine/random.h"

constexpr int WaveTableSize = 2048;
constexpr int16_t WavePeak = 16383;

using WaveTableArray = std::array<int16_t, WaveTableSize>;

// Entry j is 16382 * sin(2 pi (j + 1) / 2048) rounded, except entry 1967,
// which holds -3980.
extern const WaveTableArray& SineTable;

// Rebuilds a picture's WaveTable (all zero when the picture is made) as one of
// three kinds (a bouncing ramp, smoothed random levels, or the sine), roughened
// with spikes and smoothing when `coarse` is nonzero.
void BuildWaveTable(WaveTableArray& WaveTable, RandomState& random, int16_t coarse);

// One smoothing pass over entries 1..upper: each becomes the mean of itself and
// its neighbours, downward and in place.
void SmoothWaveTable(WaveTableArray& WaveTable, int upper);
// That many passes, as one after another give them.
void SmoothWaveTable(WaveTableArray& WaveTable, int upper, int passes);
