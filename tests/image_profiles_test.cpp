// Starting an image: the order of its draws, its parameters and profiles.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/cycle_palette.h"
#include "engine/image_profiles.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/wave_tables.h"
#include "platform/system/tick_count.h"
#include "test_support.h"

namespace {

using test_support::ScratchFolder;
using test_support::ShownPicture;
using test_support::StartSaver;

// Starts 200 images so that both the coarse and the fine kind turn up many times, and holds each
// one to the limits of its own kind.
TEST(StartNewImage, ParametersKeepTheirRanges)
{
    ScratchFolder folder;
    StartSaver(folder, 50, 20, "Waves=30\n");
    int coarseImages = 0;
    for (int image = 0; image < 200; ++image) {
        StartNewImage(ShownPicture(), GetTickCount());
        const bool coarse = ShownPicture().palette.coarse != 0;
        coarseImages += coarse;
        // The lowest period a wave can have. Both kinds reach 2.0 above it, so coarse periods run
        // from 0.4 to 2.4 and fine ones from 0.1 to 2.1.
        const float base = coarse ? 0.4f : 0.1f;
        // Goes through all MaxWaves entries, whatever number of waves the image uses.
        for (int i = 0; i < MaxWaves; ++i) {
            ASSERT_GE(ShownPicture().ImageState.columnPeriods[i], base);
            ASSERT_LE(ShownPicture().ImageState.columnPeriods[i], base + 2.0f);
            ASSERT_GE(ShownPicture().ImageState.rowPeriods[i], base);
            ASSERT_LE(ShownPicture().ImageState.rowPeriods[i], base + 2.0f);
        }
        // The coarse range is the fine one moved up by 2048: 1 to 12000 becomes 2049 to 14048.
        ASSERT_GE(ShownPicture().ImageState.mirrorDivisor, coarse ? 2049 : 1);
        ASSERT_LE(ShownPicture().ImageState.mirrorDivisor, coarse ? 14048 : 12000);
        ASSERT_TRUE(
            coarse ? (ShownPicture().ImageState.shift == 6 || ShownPicture().ImageState.shift == 7)
                   : ShownPicture().ImageState.shift == 6);
        ASSERT_GE(ShownPicture().ImageState.xorDivisor, 1);
        ASSERT_LE(ShownPicture().ImageState.xorDivisor, 12);
        ASSERT_LE(ShownPicture().ImageState.columnOffset, 234);
        ASSERT_LE(ShownPicture().ImageState.rowOffset, 234);
        ASSERT_GE(ShownPicture().ImageState.columnXorScale, 0.05f);
        ASSERT_LT(ShownPicture().ImageState.columnXorScale, 1.05f);
        ASSERT_GE(ShownPicture().palette.freqRange, 4);
        ASSERT_LE(ShownPicture().palette.freqRange, 11);
        // A profile has entries from 0 to the size inclusive. For a width of 50 these are 0 to 50,
        // so 51 is the first entry that must stay untouched.
        ASSERT_EQ(ShownPicture().ImageState.ColumnProfile[51], 0) << "entry Width + 1 stays 0";
        ASSERT_EQ(ShownPicture().ImageState.RowProfile[21], 0) << "entry Height + 1 stays 0";
        ASSERT_EQ(ShownPicture().ImageState.currentRow, 0);
        ASSERT_EQ(ShownPicture().ImageState.blockSize, 16);
    }
    // Loose bounds around half of the 200 images, so that an uneven run of draws still passes: 51
    // to 149 coarse images are accepted.
    EXPECT_GT(coarseImages, 50);
    EXPECT_LT(coarseImages, 150);
    EndRender();
}

TEST(StartNewImage, CopiesTheTimingAndPaletteSettings)
{
    ScratchFolder folder;
    // Delay and Tweak are given in units a thousand times larger than the fields checked below, so
    // 7 becomes 7000 and 3 becomes 3000. Rate runs the other way: 100 gives an interval of 1 ms.
    StartSaver(folder, 40, 10, "Rate=100\nDelay=7\nTweak=3\nShifted=0\nType=5\nWaves=9\n");
    EXPECT_EQ(ShownPicture().ImageState.tickIntervalMs, 1);
    EXPECT_EQ(ShownPicture().ImageState.holdTimeMs, 7000);
    EXPECT_EQ(ShownPicture().palette.renewIntervalMs, 3000u);
    EXPECT_EQ(ShownPicture().palette.shifted, 0);
    EXPECT_EQ(ShownPicture().ImageState.patternType, 5);
    EXPECT_EQ(ShownPicture().ImageState.waveCount, 9);
    EXPECT_FLOAT_EQ(ShownPicture().palette.decayBase, 0.84f);
    EXPECT_FLOAT_EQ(ShownPicture().palette.decaySpan, 0.15f);
    EndRender();
}

// With one wave every profile entry is that wave's sample, signed for types
// 3 to 8 and its magnitude otherwise.
TEST(StartNewImage, OneWaveProfilesAreSingleSamples)
{
    // 3 and 8 are the two ends of the signed range; 0 and 9 lie outside it and have to give
    // magnitudes.
    for (int type : {0, 3, 8, 9}) {
        ScratchFolder folder;
        StartSaver(folder, 120, 60, "Waves=1\nType=" + std::to_string(type) + "\n");
        const bool signedSamples = type >= 3 && type <= 8;
        bool negative = false;
        for (int j = 0; j <= 60; ++j) {
            // The entry is the sample at (offset + j) / period: offset 10, entry 3 and period 0.5
            // give position 26. The division is done in double, because a quotient rounded to
            // float could fall on a neighbouring sample.
            const int16_t sample =
                WaveSample(ShownPicture().WaveTable,
                           (ShownPicture().ImageState.rowOffset + j) /
                               static_cast<double>(ShownPicture().ImageState.rowPeriods[0]));
            ASSERT_EQ(ShownPicture().ImageState.RowProfile[j],
                      signedSamples ? sample : std::abs(sample));
            negative |= ShownPicture().ImageState.RowProfile[j] < 0;
        }
        for (int i = 0; i <= 120; ++i) {
            const int16_t sample =
                WaveSample(ShownPicture().WaveTable,
                           (ShownPicture().ImageState.columnOffset + i) /
                               static_cast<double>(ShownPicture().ImageState.columnPeriods[0]));
            ASSERT_EQ(ShownPicture().ImageState.ColumnProfile[i],
                      signedSamples ? sample : std::abs(sample));
        }
        if (!signedSamples) {
            EXPECT_FALSE(negative);
        }
        EndRender();
    }
}

TEST(WaveSample, WrapsAroundTheTable)
{
    // All entries but one are 0, so a wrong index would read 0 and not 77. The position is cut to
    // a whole number and wrapped at 2048: 5.99 gives 5, 2053.5 gives 2053 and then 5, and 20485
    // gives 5 after ten turns.
    WaveTableArray table{};
    table[5] = 77;
    EXPECT_EQ(WaveSample(table, 5.99), 77);
    EXPECT_EQ(WaveSample(table, 2048.0 + 5.5), 77);
    EXPECT_EQ(WaveSample(table, 10 * 2048.0 + 5.0), 77);
}

// The draws of an image with the random type, replayed: the wave count and
// type come right after the effect's draws.
TEST(StartNewImage, RandomTypeDrawsWaveCountThenType)
{
    ScratchFolder folder;
    StartSaver(folder, 40, 10, "Type=20\nWaves=12\nEffect=2\n");
    // A copy of the generator, taken before the next image starts, so the draws below predict that
    // image's values without advancing the picture's own generator.
    RandomState replay = ShownPicture().random;
    Rand15(replay);  // the effect's coarse draw
    // The order of these two draws is what is tested, as each one advances the generator. A draw
    // of 25 would give 25 % 12 + 1 = 2 waves; types run from 0 to 18.
    const int waves = Rand15(replay) % 12 + 1;
    const int type = Rand15(replay) % 19;
    StartNewImage(ShownPicture(), GetTickCount());
    EXPECT_EQ(ShownPicture().ImageState.waveCount, waves);
    EXPECT_EQ(ShownPicture().ImageState.patternType, type);
    EndRender();
}

}  // namespace
