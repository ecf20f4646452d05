#include "engine/wave_tables.h"

#include <cmath>
#include <numbers>

#include "engine/random.h"

namespace {

WaveTableArray MakeSineTable()
{
    WaveTableArray table{};
    for (int j = 0; j < WaveTableSize; ++j) {
        const double angle = 2.0 * std::numbers::pi * (j + 1) / WaveTableSize;
        table[j] = static_cast<int16_t>(std::lround(16382.0 * std::sin(angle)));
    }
    table[1967] = -3980;  // the one entry that is not the nearest integer
    return table;
}

const WaveTableArray sineTable = MakeSineTable();
uint32_t waveTableVersion = 0;

void FillBouncingRamp()
{
    int32_t value = 0;
    int32_t step = 31;
    for (int i = 0; i < WaveTableSize; ++i) {
        WaveTable[i] = static_cast<int16_t>(value);
        value += step;
        if (value >= WavePeak) {
            value = WavePeak;
            step = -step;
        } else if (value <= -WavePeak) {
            value = -WavePeak;
            step = -step;
        }
    }
}

void FillSmoothedLevels()
{
    int16_t level = 0;
    for (int i = 0; i < WaveTableSize; ++i) {
        if (i % 60 == 0) {
            const int16_t sign = Rand15();
            const int16_t size = Rand15();
            level = static_cast<int16_t>(size % 16383);
            if (sign % 2 == 1) level = static_cast<int16_t>(-level);
        }
        WaveTable[i] = level;
    }
    WaveTable[0] = WaveTable[WaveTableSize - 1];
    for (int pass = 0; pass < 96; ++pass) SmoothWaveTable(2045);
}

void Roughen()
{
    const int count = Rand15() % 128 + 48;
    const int passes = Rand15() % 48 + 48;
    for (int spike = 0; spike < count; ++spike) {
        const int at = Rand15() % 2044 + 2;
        const int16_t value = static_cast<int16_t>(Rand15() % 16383);
        WaveTable[at - 1] = value;
        WaveTable[at] = value;
        WaveTable[at + 1] = value;
    }
    for (int pass = 0; pass < passes; ++pass) SmoothWaveTable(2046);
}

}  // namespace

const WaveTableArray& SineTable = sineTable;
WaveTableArray WaveTable{};

void SmoothWaveTable(int upper)
{
    int16_t* entry = WaveTable.data();
    // Downward, so entry j + 1 is already this pass's value.
    for (int j = upper; j >= 1; --j) {
        const int32_t sum = int32_t{entry[j - 1]} + entry[j] + entry[j + 1];
        entry[j] = static_cast<int16_t>(sum / 3);
    }
}

void BuildWaveTable(int16_t coarse)
{
    const int kind = Rand15() % 5;
    if (kind == 0) {
        FillBouncingRamp();
    } else if (kind == 1) {
        FillSmoothedLevels();
    } else {
        WaveTable = SineTable;
    }
    if (coarse != 0) Roughen();
    ++waveTableVersion;
}

uint32_t WaveTableVersion() { return waveTableVersion; }
