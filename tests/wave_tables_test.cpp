// The generator's sequence and the shapes of the wave table.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "engine/random.h"
#include "engine/smoothing_sweeps.h"
#include "engine/vector_third.h"
#include "engine/wave_tables.h"
#include "test_support.h"

namespace {

using test_support::StateGiving;

TEST(Rand15, FirstResultsFromTheStartingState)
{
    // A default state has to act like a seed of 1, since the seeding test below also gets 41 as
    // its first result.
    RandomState random;
    for (const int16_t expected :
         std::initializer_list<int16_t>{41, 18467, 6334, 26500, 19169, 15724})
        EXPECT_EQ(Rand15(random), expected);
}

TEST(Rand15, SeedingDropsTheUpperHalfOfTheState)
{
    // With 0xDEAD in the upper half, a seeding that replaced just the low 16 bits would leave
    // 0xDEAD0001 and fail the check for 1.
    RandomState random{0xDEAD0001u};
    SeedRand15(random, 1);
    EXPECT_EQ(random.state, 1u);
    EXPECT_EQ(Rand15(random), 41);
}

TEST(SineTable, HoldsItsTellingValuesAndTheOneException)
{
    // These entries fit 16382 * sin(2 * pi * (i + 1) / 2048), rounded: entry 0 is 50.3 and gives
    // 50, entry 1 is 100.5 and gives 101, entry 2047 closes the cycle at 0. Entry 1967 is the
    // exception: the formula gives about -3980.501, which would round to -3981, but the table
    // holds -3980.
    const std::pair<int, int16_t> entries[] = {{0, 50},     {1, 101},  {511, 16382}, {1535, -16382},
                                               {2046, -50}, {2047, 0}, {1967, -3980}};
    for (auto [index, value] : entries) EXPECT_EQ(SineTable[index], value) << "entry " << index;
    EXPECT_EQ(*std::max_element(SineTable.begin(), SineTable.end()), 16382);
    EXPECT_EQ(*std::min_element(SineTable.begin(), SineTable.end()), -16382);
}

// A generator whose next wave table will be of this kind (the first draw mod 5).
RandomState PrepareKind(int kind)
{
    // The predicate advances the generator it is handed, so the state kept here must be the one
    // before that draw: BuildWaveTable repeats the draw itself to pick the kind.
    return RandomState{
        StateGiving([kind](RandomState& random) { return Rand15(random) % 5 == kind; })};
}

// Shared by the tests below and not reset between them, so a test that depends on earlier contents
// fills the table first.
WaveTableArray WaveTable{};

TEST(BuildWaveTable, SineKindCopiesTheSineTable)
{
    for (int kind : {2, 3, 4}) {
        // Without this fill, the sine left by the previous kind would let a build that writes
        // nothing pass.
        WaveTable.fill(7);
        RandomState random = PrepareKind(kind);
        BuildWaveTable(WaveTable, random, 0);
        EXPECT_EQ(WaveTable, SineTable) << "kind " << kind;
    }
}

TEST(BuildWaveTable, RampBouncesBetweenThePeaks)
{
    RandomState random = PrepareKind(0);
    BuildWaveTable(WaveTable, random, 0);
    // The ramp climbs by 31 an entry: 528 * 31 = 16368. The next step would reach 16399, so it is
    // held at 16383 and the direction turns, giving 16352. On the way down -16353 - 31 is held at
    // -16383, and 461 steps up from entry 1586 end at -2092.
    const std::pair<int, int16_t> entries[] = {{0, 0},         {1, 31},      {528, 16368},
                                               {529, 16383},   {530, 16352}, {1585, -16353},
                                               {1586, -16383}, {2047, -2092}};
    for (auto [index, value] : entries) EXPECT_EQ(WaveTable[index], value) << "entry " << index;
}

TEST(BuildWaveTable, RampTakesOneDrawOnly)
{
    RandomState random = PrepareKind(0);
    BuildWaveTable(WaveTable, random, 0);
    RandomState replay = PrepareKind(0);
    Rand15(replay);
    EXPECT_EQ(random.state, replay.state);
}

TEST(BuildWaveTable, LevelsEndOnTheLastLevel)
{
    RandomState random = PrepareKind(1);
    // Replay the 70 level draws to know the last level.
    RandomState replay = random;
    // Skips the draw that picks the kind, so the loop starts on the first level's draws.
    Rand15(replay);
    int16_t level = 0;
    for (int i = 0; i < 35; ++i) {
        // Each level takes two draws, sign first. An odd sign draw negates: 5 followed by 16390
        // gives 16390 % 16383 = 7, so the level is -7.
        const int16_t sign = Rand15(replay);
        level = static_cast<int16_t>(Rand15(replay) % 16383);
        if (sign % 2 == 1) level = static_cast<int16_t>(-level);
    }
    BuildWaveTable(WaveTable, random, 0);
    EXPECT_EQ(random.state, replay.state) << "kind draw and 70 level draws";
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
        RandomState random{state};
        if (Rand15(random) % 5 != 0) continue;
        // The test draw above moved the state on; putting it back lets the build draw the same
        // ramp kind again.
        random.state = state;
        BuildWaveTable(WaveTable, random, 1);
        ++built;
        ASSERT_EQ(WaveTable[0], 0) << "state " << state;
        ASSERT_EQ(WaveTable[2047], -2092) << "state " << state;
    }
}

TEST(BuildWaveTable, EverySeedStaysWithinThePeaks)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        RandomState random;
        // The product wraps at 16 bits from seed 68 on (66436 becomes 900). As 977 is odd, the 300
        // seeds stay distinct.
        SeedRand15(random, static_cast<uint16_t>(seed * 977));
        BuildWaveTable(WaveTable, random, static_cast<int16_t>(seed % 2));
        const auto [low, high] = std::minmax_element(WaveTable.begin(), WaveTable.end());
        ASSERT_GE(*low, -WavePeak) << "seed " << seed;
        ASSERT_LE(*high, WavePeak) << "seed " << seed;
    }
}

TEST(SmoothWaveTable, RunsDownwardInPlace)
{
    WaveTable.fill(0);
    WaveTable[3] = 300;
    SmoothWaveTable(WaveTable, 3);
    // Entry 3 averages its old neighbours; entry 2 already sees the new 3.
    EXPECT_EQ(WaveTable[3], 100);
    EXPECT_EQ(WaveTable[2], 33);
    EXPECT_EQ(WaveTable[1], 11);
    EXPECT_EQ(WaveTable[0], 0);
    EXPECT_EQ(WaveTable[4], 0);

    WaveTable.fill(0);
    WaveTable[1] = -2;  // truncation toward zero: -2 / 3 is 0
    SmoothWaveTable(WaveTable, 1);
    EXPECT_EQ(WaveTable[1], 0);
}

// Several passes at once give what single passes one after another give: on
// random levels, odd and even pass counts, short tables too.
TEST(SmoothWaveTable, ManyPassesAtOnceEqualSinglePassesInTurn)
{
    RandomState random{2024};
    // An upper of 0 leaves nothing to smooth, and 2046 is the highest usable one because smoothing
    // an entry also reads the one above it.
    for (int upper : {0, 1, 2, 3, 4, 5, 8, 9, 29, 30, 31, 32, 2045, 2046}) {
        for (int passes :
             {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 20, 31, 32, 33, 47, 48, 63, 64, 65, 95, 96}) {
            WaveTableArray single{};
            for (int16_t& entry : single)
                entry = static_cast<int16_t>(Rand15(random) % 32767 - 16383);
            WaveTableArray together = single;
            for (int pass = 0; pass < passes; ++pass) SmoothWaveTable(single, upper);
            SmoothWaveTable(together, upper, passes);
            // Comparing whole tables also catches a write above upper or to entry 0.
            ASSERT_EQ(together, single) << "upper " << upper << ", " << passes << " passes";
        }
    }
}

#if defined(__SSE2__)
// Each kind of sweep, whichever the processor runs, equals single passes for
// every pass count it takes.
TEST(SmoothWaveTable, EverySweepEqualsSinglePassesInTurn)
{
    struct Sweep {
        const char* name;
        void (*run)(int16_t*, int, int);
        // The largest pass count that one call of run takes.
        int most;
        bool runs;
    };
    const Sweep sweeps[] = {
        {"SSE2", smoothing::Sse2Sweep, smoothing::Sse2Passes, true},
#if defined(__x86_64__)
        {"AVX2", smoothing::Avx2Sweep, smoothing::Avx2Passes, smoothing::HasAvx2()},
#endif
    };
    RandomState random{77};
    for (const Sweep& sweep : sweeps) {
        // Running AVX2 instructions on a processor without them would stop the whole test program.
        if (!sweep.runs) continue;
        for (int upper : {1, 2, 7, 40, 2046}) {
            for (int passes = 1; passes <= sweep.most; ++passes) {
                WaveTableArray single{};
                for (int16_t& entry : single)
                    entry = static_cast<int16_t>(Rand15(random) % 32767 - 16383);
                WaveTableArray swept = single;
                for (int pass = 0; pass < passes; ++pass) SmoothWaveTable(single, upper);
                sweep.run(swept.data(), upper, passes);
                ASSERT_EQ(swept, single)
                    << sweep.name << ", upper " << upper << ", " << passes << " passes";
            }
        }
    }
}

// The vector third equals integer division for every sum of three table entries.
TEST(VectorThird, EqualsIntegerDivisionForEverySumOfThreeEntries)
{
    // The sums run from -98304 to 98301, four to a step; the last step also covers 98302 and
    // 98303.
    for (int32_t x = 3 * -32768; x <= 3 * 32767; x += 4) {
        // The aligned load and store below require a 16-byte boundary.
        alignas(16) int32_t lanes[4] = {x, x + 1, x + 2, x + 3};
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                        VectorThird(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes))));
        for (int32_t i = 0; i < 4; ++i) ASSERT_EQ(lanes[i], (x + i) / 3) << "sum " << x + i;
    }
}
#endif

}  // namespace
