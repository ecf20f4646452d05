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

void FillBouncingRamp(WaveTableArray& table)
{
    int32_t value = 0;
    int32_t step = 31;
    for (int i = 0; i < WaveTableSize; ++i) {
        table[i] = static_cast<int16_t>(value);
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

void FillSmoothedLevels(WaveTableArray& table, RandomState& random)
{
    int16_t level = 0;
    for (int i = 0; i < WaveTableSize; ++i) {
        if (i % 60 == 0) {
            const int16_t sign = Rand15(random);
            const int16_t size = Rand15(random);
            level = static_cast<int16_t>(size % 16383);
            if (sign % 2 == 1) level = static_cast<int16_t>(-level);
        }
        table[i] = level;
    }
    table[0] = table[WaveTableSize - 1];
    for (int pass = 0; pass < 96; ++pass) SmoothWaveTable(table, 2045);
}

void Roughen(WaveTableArray& table, RandomState& random)
{
    const int count = Rand15(random) % 128 + 48;
    const int passes = Rand15(random) % 48 + 48;
    for (int spike = 0; spike < count; ++spike) {
        const int at = Rand15(random) % 2044 + 2;
        const int16_t value = static_cast<int16_t>(Rand15(random) % 16383);
        table[at - 1] = value;
        table[at] = value;
        table[at + 1] = value;
    }
    for (int pass = 0; pass < passes; ++pass) SmoothWaveTable(table, 2046);
}

}  // namespace

const WaveTableArray& SineTable = sineTable;

void SmoothWaveTable(WaveTableArray& table, int upper)
{
    int16_t* entry = table.data();
    // Downward, so entry j + 1 is already this pass's value.
    for (int j = upper; j >= 1; --j) {
        const int32_t sum = int32_t{entry[j - 1]} + entry[j] + entry[j + 1];
        entry[j] = static_cast<int16_t>(sum / 3);
    }
}

void BuildWaveTable(WaveTableArray& table, RandomState& random, int16_t coarse)
{
    const int kind = Rand15(random) % 5;
    if (kind == 0) {
        FillBouncingRamp(table);
    } else if (kind == 1) {
        FillSmoothedLevels(table, random);
    } else {
        table = SineTable;
    }
    if (coarse != 0) Roughen(table, random);
}
