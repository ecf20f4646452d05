// The current image: its random parameters, its two profiles, the scanline
// buffer and the painting progress.
//
// Each profile entry is the average of waveCount samples of WaveTable, one per
// wave, wave k advancing 1 / period[k] table steps per pixel from a random
// offset. A pattern type then combines one column value and one row value into
// each pixel's palette index.
#pragma once

#include <cstdint>

#include "engine/wave_tables.h"
#include "platform/types.h"

struct Picture;

constexpr int MaxWaves = 31;

struct ImageStateRecord {
    uint16_t waveCount;
    uint16_t patternType;
    int16_t columnOffset;
    int16_t rowOffset;
    float columnXorScale;
    float rowXorScale;
    uint16_t mirrorDivisor;
    uint16_t xorDivisor;
    uint8_t shift;
    float columnPeriods[MaxWaves];
    float rowPeriods[MaxWaves];
    int32_t tickIntervalMs;
    int32_t holdTimeMs;
    uint32_t drawStartAt;
    uint16_t currentRow;
    uint16_t blockSize;
    bool alternate;
    int16_t rowWaveValues[MaxWaves];
    // Blocks the picture owns.
    int16_t* ColumnProfile;  // Width + 2 entries; 0..Width filled, Width + 1 stays 0
    int16_t* RowProfile;     // Height + 2 entries; 0..Height filled, Height + 1 stays 0
    uint8_t* scanline;       // Width + 2 entries, at least the bitmap row size
    uint16_t maxX;
    uint16_t maxY;
    uint32_t imageNumber;  // counts images, so derived per-image values can be kept
};

// Prepares the picture's next image at `now`: the palette settings, a new
// palette and WaveTable, the pattern type and wave count, the random
// parameters and both profiles.
void StartNewImage(Picture& picture, DWORD now);

// The WaveTable entry at the integer part of q (q >= 0), modulo 2048.
int16_t WaveSample(const WaveTableArray& WaveTable, double q);
