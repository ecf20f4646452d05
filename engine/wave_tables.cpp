#include "engine/wave_tables.h"

#include <cmath>
#include <numbers>

#include "engine/random.h"
#include "engine/smoothing_sweeps.h"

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

// A cache, not state: the same table for every run.
const WaveTableArray sineTable = MakeSineTable();

int32_t Smoothed(int32_t below, int32_t here, int32_t above) { return (below + here + above) / 3; }

#if !defined(__SSE2__)
// `Group` passes over entries 1..upper in one sweep, pass k one entry behind
// pass k - 1: at step t pass k smooths entry upper - t + k from the entries
// pass k - 1 has just made there and one below, and its own entry above, all
// held in registers. A pass past entry 1 gives entry 0, which no pass changes.
// Only the last pass stores its entries, once nothing reads the old ones.
template <int Group>
void SmoothGroup(int16_t* entry, int upper)
{
    if (upper < 1) return;
    const int32_t bottom = entry[0];
    int32_t above[Group];  // pass k's entry above the one it smooths next
    for (int k = 0; k < Group; ++k) above[k] = entry[upper + 1];
    // The step with pass 0 at entry j, near the ends: passes above upper have
    // not begun, passes below 1 give entry 0.
    const auto edgeStep = [&above, entry, upper, bottom](int j) {
        int32_t below = j >= 1 ? entry[j - 1] : bottom;
        int32_t here = j >= 1 ? entry[j] : bottom;
        for (int k = 0; k < Group && j + k <= upper; ++k) {
            const int32_t value = j + k >= 1 ? Smoothed(below, here, above[k]) : bottom;
            here = above[k];
            below = value;
            above[k] = value;
        }
        const int last = j + Group - 1;
        if (last >= 1 && last <= upper) entry[last] = static_cast<int16_t>(above[Group - 1]);
    };
    int j = upper;
    for (; j > upper - Group + 1 && j >= 1; --j) edgeStep(j);
    for (; j >= 1; --j) {  // every pass inside 1..upper
        int32_t below = entry[j - 1];
        int32_t here = entry[j];
        for (int k = 0; k < Group; ++k) {
            const int32_t value = Smoothed(below, here, above[k]);
            here = above[k];
            below = value;
            above[k] = value;
        }
        entry[j + Group - 1] = static_cast<int16_t>(above[Group - 1]);
    }
    for (; j > 1 - Group; --j) edgeStep(j);
}
#endif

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
    SmoothWaveTable(table, 2045, 96);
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
    SmoothWaveTable(table, 2046, passes);
}

}  // namespace

const WaveTableArray& SineTable = sineTable;

void SmoothWaveTable(WaveTableArray& table, int upper)
{
    int16_t* entry = table.data();
    // Downward, so entry j + 1 is already this pass's value.
    for (int j = upper; j >= 1; --j)
        entry[j] = static_cast<int16_t>(Smoothed(entry[j - 1], entry[j], entry[j + 1]));
}

void SmoothWaveTable(WaveTableArray& table, int upper, int passes)
{
#if defined(__SSE2__)
    // In as few sweeps as the vector lanes allow, the passes shared out evenly.
    auto sweeps = [&](int most, void (*sweep)(int16_t*, int, int)) {
        const int count = (passes + most - 1) / most;
        for (int i = 0; i < count; ++i) sweep(table.data(), upper, (passes + i) / count);
    };
#if defined(__x86_64__)
    if (smoothing::HasAvx2()) return sweeps(smoothing::Avx2Passes, smoothing::Avx2Sweep);
#endif
    return sweeps(smoothing::Sse2Passes, smoothing::Sse2Sweep);
#else
    // A pass at entry j reads the pass before at j - 1 and j and itself at
    // j + 1, so passes can share a sweep, each one entry behind the one
    // before: their chains of divisions then overlap instead of waiting for
    // each other.
    constexpr int Group = 4;
    int pass = 0;
    for (; pass + Group <= passes; pass += Group) SmoothGroup<Group>(table.data(), upper);
    for (; pass < passes; ++pass) SmoothWaveTable(table, upper);
#endif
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
