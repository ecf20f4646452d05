// The generator's sequence and the shapes of the wave table.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "engine/random.h"
#include "engine/wave_tables.h"
#include "test_support.h"

namespace {

using test_support::StateGiving;

TEST(Rand15, FirstResultsFromTheStartingState)
{
    SetRandState(1);
    for (const int16_t expected :
         std::initializer_list<int16_t>{41, 18467, 6334, 26500, 19169, 15724})
        EXPECT_EQ(Rand15(), expected);
}

TEST(Rand15, SeedingDropsTheUpperHalfOfTheState)
{
    SetRandState(0xDEAD0001u);
    SeedRand15(1);
    EXPECT_EQ(RandState(), 1u);
    EXPECT_EQ(Rand15(), 41);
}

TEST(SineTable, HoldsItsTellingValuesAndTheOneException)
{
    const std::pair<int, int16_t> entries[] = {{0, 50},       {1, 101},  {511, 16382}, {1535, -16382},
                                               {2046, -50},   {2047, 0}, {1967, -3980}};
    for (auto [index, value] : entries) EXPECT_EQ(SineTable[index], value) << "entry " << index;
    EXPECT_EQ(*std::max_element(SineTable.begin(), SineTable.end()), 16382);
    EXPECT_EQ(*std::min_element(SineTable.begin(), SineTable.end()), -16382);
}

// The next wave table will be of this kind (the first draw mod 5).
void PrepareKind(int kind)
{
    StateGiving([kind] { return Rand15() % 5 == kind; });
}

TEST(BuildWaveTable, SineKindCopiesTheSineTable)
{
    for (int kind : {2, 3, 4}) {
        WaveTable.fill(7);
        PrepareKind(kind);
        BuildWaveTable(0);
        EXPECT_EQ(WaveTable, SineTable) << "kind " << kind;
    }
}

TEST(BuildWaveTable, RampBouncesBetweenThePeaks)
{
    PrepareKind(0);
    BuildWaveTable(0);
    const std::pair<int, int16_t> entries[] = {{0, 0},           {1, 31},         {528, 16368}, {529, 16383},
                                               {530, 16352},     {1585, -16353},  {1586, -16383},
                                               {2047, -2092}};
    for (auto [index, value] : entries) EXPECT_EQ(WaveTable[index], value) << "entry " << index;
}

TEST(BuildWaveTable, RampTakesOneDrawOnly)
{
    PrepareKind(0);
    BuildWaveTable(0);
    const uint32_t after = RandState();
    PrepareKind(0);
    Rand15();
    EXPECT_EQ(RandState(), after);
}

TEST(BuildWaveTable, LevelsEndOnTheLastLevel)
{
    PrepareKind(1);
    uint32_t state = RandState();
    // Replay the 70 level draws to know the last level.
    SetRandState(state);
    Rand15();
    int16_t level = 0;
    for (int i = 0; i < 35; ++i) {
        const int16_t sign = Rand15();
        level = static_cast<int16_t>(Rand15() % 16383);
        if (sign % 2 == 1) level = static_cast<int16_t>(-level);
    }
    const uint32_t afterDraws = RandState();
    SetRandState(state);
    BuildWaveTable(0);
    EXPECT_EQ(RandState(), afterDraws) << "kind draw and 70 level draws";
    EXPECT_EQ(WaveTable[0], level);
    EXPECT_EQ(WaveTable[2046], level);
    EXPECT_EQ(WaveTable[2047], level);
}

TEST(BuildWaveTable, CoarseSpikesSpareBothEnds)
{
    // Over many roughened ramps: entry 2047 keeps the ramp's value and entry 0,
    // which no spike or smoothing pass reaches, stays 0.
    int built = 0;
    for (uint32_t state = 1; built < 40; ++state) {
        SetRandState(state);
        if (Rand15() % 5 != 0) continue;
        SetRandState(state);
        BuildWaveTable(1);
        ++built;
        ASSERT_EQ(WaveTable[0], 0) << "state " << state;
        ASSERT_EQ(WaveTable[2047], -2092) << "state " << state;
    }
}

TEST(BuildWaveTable, EverySeedStaysWithinThePeaks)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeedRand15(static_cast<uint16_t>(seed * 977));
        BuildWaveTable(static_cast<int16_t>(seed % 2));
        const auto [low, high] = std::minmax_element(WaveTable.begin(), WaveTable.end());
        ASSERT_GE(*low, -WavePeak) << "seed " << seed;
        ASSERT_LE(*high, WavePeak) << "seed " << seed;
    }
}

TEST(SmoothWaveTable, RunsDownwardInPlace)
{
    WaveTable.fill(0);
    WaveTable[3] = 300;
    SmoothWaveTable(3);
    // Entry 3 averages its old neighbours; entry 2 already sees the new 3.
    EXPECT_EQ(WaveTable[3], 100);
    EXPECT_EQ(WaveTable[2], 33);
    EXPECT_EQ(WaveTable[1], 11);
    EXPECT_EQ(WaveTable[0], 0);
    EXPECT_EQ(WaveTable[4], 0);

    WaveTable.fill(0);
    WaveTable[1] = -2;  // truncation toward zero: -2 / 3 is 0
    SmoothWaveTable(1);
    EXPECT_EQ(WaveTable[1], 0);
}

}  // namespace
