// Scanline composition: every pattern type against a plain transcription of
// its rule, the worked example, and the alternating types' carried state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/image_profiles.h"
#include "engine/pattern_types.h"
#include "engine/settings.h"
#include "engine/wave_tables.h"
#include "platform/system/tick_count.h"
#include "test_support.h"

namespace {

using test_support::ScratchFolder;
using test_support::ShownPicture;
using test_support::StartSaver;

// The rule of each type as written, one pixel at a time, with its own copy of
// the alternate flag and of the shift.
struct ReferenceComposer {
    // Flag before the next pixel. Take reads and flips it, so after a whole row it must equal the
    // engine's own flag.
    bool alternate;
    // Right shift that scales sums down to colour indexes. Type 18 rewrites it while composing,
    // which is why the reference keeps a copy.
    int shift;

    int32_t WS(double q) const { return WaveSample(ShownPicture().WaveTable, q); }
    int32_t R(int j) const { return ShownPicture().ImageState.RowProfile[j]; }
    int32_t C(int i) const { return ShownPicture().ImageState.ColumnProfile[i]; }

    // The quotient of v by mirrorDivisor, modulo 4, picks the sum: with a divisor of 100, v = 250
    // gives 2 and so R(my) + C(x). Quotient 0 returns v itself, whatever `absolute` says. A
    // negative v can give a negative remainder, which matches no case and yields 0: -150 gives -1.
    int32_t Mirror(int32_t v, int x, int y, bool absolute) const
    {
        const int mx = ShownPicture().ImageState.maxX - x, my = ShownPicture().ImageState.maxY - y;
        int32_t sum = 0;
        switch ((v / ShownPicture().ImageState.mirrorDivisor) % 4) {
        case 0: return v;
        case 1: sum = R(my) + C(mx); break;
        case 2: sum = R(my) + C(x); break;
        case 3: sum = C(mx) + R(y); break;
        }
        return absolute ? std::abs(sum) : sum;
    }

    // Mean over the waves of the absolute sum of one column sample and one row sample. Taking the
    // absolute value per wave keeps opposite waves from cancelling each other. waveCount must not
    // be 0, since it is the divisor.
    int32_t WaveAverage(int x, int y) const
    {
        const int n = ShownPicture().ImageState.waveCount;
        int32_t sum = 0;
        for (int k = 0; k < n; ++k) {
            sum +=
                std::abs(WS(x / static_cast<double>(ShownPicture().ImageState.columnPeriods[k])) +
                         WS(y / static_cast<double>(ShownPicture().ImageState.rowPeriods[k])));
        }
        return static_cast<int16_t>(sum / n);
    }

    // Returns the flag as it was and leaves it inverted. An alternating type must call this
    // exactly once per pixel, or the remaining pixels of the row swap their rules.
    bool Take()
    {
        const bool a = alternate;
        alternate = !a;
        return a;
    }

    // Returns the value before the reduction modulo 235. Alternating types change `alternate`, and
    // type 18 also `shift`, so pixels must be asked for in the order the engine composes them,
    // from right to left.
    int32_t Pixel(int type, int x, int y)
    {
        const int s = shift;
        const int mx = ShownPicture().ImageState.maxX - x, my = ShownPicture().ImageState.maxY - y;
        // The product is taken in double and truncated before the remainder: y = 30 with a scale
        // of 10 gives 300, then 65. The column term w is built the same way.
        const int32_t u =
            static_cast<int32_t>(y * static_cast<double>(ShownPicture().ImageState.rowXorScale)) %
            235;
        const int32_t w = static_cast<int32_t>(
                              x * static_cast<double>(ShownPicture().ImageState.columnXorScale)) %
                          235;
        const int D2 = ShownPicture().ImageState.xorDivisor;
        const uint16_t maxX = ShownPicture().ImageState.maxX, maxY = ShownPicture().ImageState.maxY;
        switch (type) {
        case 0: return (R(y) + C(x)) >> s;
        case 1: return Mirror(R(y) + C(x), x, y, false) >> s;
        // The shift comes before the modulo, so the profile part is a small step on top of the xor
        // part. The xor is divided as an integer: 56 / 3 adds 18.
        case 2: return (((R(y) + C(x)) >> s) % 20) + (w ^ u) / D2;
        // The absolute value is taken before the shift. The other way round, a negative sum would
        // first be rounded away from zero.
        case 3: return std::abs(R(y) + C(x)) >> s;
        case 4: return Mirror(std::abs(R(y) + C(x)), x, y, true) >> s;
        case 5: return ((std::abs(R(y) + C(x)) >> s) % 20) + (w ^ u) / D2;
        case 6: return WaveAverage(x, y) >> s;
        case 7: return Mirror(WaveAverage(x, y), x, y, true) >> s;
        case 8: {
            // Type 8 has three choices where Mirror has four: quotient 0 keeps the average, 1
            // reads both profiles mirrored, 2 reads them at doubled coordinates wrapped by maxX
            // and maxY. With maxX = 40, x = 30 reads column 60 % 40 = 20.
            int32_t v = WaveAverage(x, y);
            const int q = (v / ShownPicture().ImageState.mirrorDivisor) % 3;
            if (q == 1) v = std::abs(R(my) + C(mx));
            if (q == 2)
                v = std::abs(R(static_cast<uint16_t>(2 * y) % maxY) +
                             C(static_cast<uint16_t>(2 * x) % maxX));
            return v >> s;
        }
        case 9: {
            // The order of the four sums is part of the rule, because x + y modulo 4 indexes them:
            // x = 3, y = 4 takes the last one, C(mx) + R(y).
            const int32_t sums[4] = {R(y) + C(x), R(my) + C(mx), R(my) + C(x), C(mx) + R(y)};
            return sums[(x + y) % 4] >> s;
        }
        case 10: return (Take() ? std::abs(R(y) + C(x)) : std::abs(R(my) + C(mx))) >> s;
        case 11: return (std::abs(R(y) + C(x)) >> s) & (std::abs(R(my) + C(mx)) >> s);
        case 12: return (std::abs(R(y) + C(x)) >> s) + ((std::abs(R(my) + C(mx)) >> s) & 15);
        // The extra bit of shift halves the sum of the two absolute values, so this type shows
        // their mean.
        case 13: return (std::abs(R(y) + C(x)) + std::abs(R(my) + C(mx))) >> (s + 1);
        case 14: {
            // A coarse form of the pixel's own sum moves the place that is read, 100 entries per
            // step. The cast to 16 bits comes before the remainder, so a negative t still gives a
            // valid index: t = -1, y = 5 is 65441, and with maxY = 22 that reads row 13.
            const int32_t t = (C(x) + R(y)) >> (s + 6);
            const int32_t v = std::abs(R(static_cast<uint16_t>(100 * t + y) % maxY) +
                                       C(static_cast<uint16_t>(100 * t + x) % maxX));
            return v >> s;
        }
        case 15: {
            const int32_t v = Take() ? std::abs(R(y) + C(x)) : std::abs(R(my) + C(mx));
            return Mirror(v, x, y, true) >> s;
        }
        case 16: {
            // A set flag uses the first wave's periods, a clear one the second's, so this type
            // needs at least two waves.
            const int k = Take() ? 0 : 1;
            return std::abs(
                       WS(x / static_cast<double>(ShownPicture().ImageState.columnPeriods[k])) +
                       WS(y / static_cast<double>(ShownPicture().ImageState.rowPeriods[k]))) >>
                   (s + 1);
        }
        // Only the profile half is shifted. The xor half is used as it is, since w and u are
        // already below 235.
        case 17: return Take() ? (R(y) + C(x)) >> s : w ^ u;
        // Each pixel fixes its own shift and stores it, so the value left at the end of a row is
        // that of the pixel at x = 0. The test compares it with the engine's.
        case 18:
            if (Take()) {
                shift = 7;
                return std::abs(R(y) + C(x)) >> 7;
            }
            shift = 5;
            return std::abs(R(my) + C(mx)) >> 5;
        // Type 19. Both branches add two terms cut to their low three bits, at most 14 together,
        // to one full term.
        default:
            if (Take()) {
                return (std::abs(R(y) + C(x)) >> s) + ((std::abs(R(my) + C(mx)) >> s) & 7) +
                       ((std::abs(R(my) + C(x)) >> s) & 7);
            }
            return (std::abs(R(my) + C(mx)) >> s) + ((std::abs(C(mx) + R(y)) >> s) & 7) +
                   ((std::abs(R(y) + C(x)) >> s) & 7);
        }
    }
};

class PatternTypeTest : public ::testing::TestWithParam<int> {};

// Several images of each type, on an even and an odd width, every row.
TEST_P(PatternTypeTest, MatchesItsRuleOnEveryPixel)
{
    const int type = GetParam();
    for (auto [width, height] : {std::pair<int16_t, int16_t>{41, 23}, {64, 30}}) {
        ScratchFolder folder;
        StartSaver(folder, width, height, "Waves=7\nType=" + std::to_string(type) + "\n", 777);
        for (int image = 0; image < 3; ++image) {
            StartNewImage(ShownPicture(), GetTickCount());
            // Without this, a different type drawn for the image would be reported as a wrong
            // pixel instead of a wrong choice of type.
            ASSERT_EQ(ShownPicture().ImageState.patternType, type);
            for (uint16_t y = 0; y <= ShownPicture().ImageState.maxY; ++y) {
                // Copied before ComposeScanline runs, because that call changes both values.
                // Seeding from the live state on each row also covers whatever the previous row
                // left behind.
                ReferenceComposer reference{ShownPicture().ImageState.alternate,
                                            ShownPicture().ImageState.shift};
                ShownPicture().ImageState.currentRow = y;
                ComposeScanline(ShownPicture());
                // Right to left, as the alternating types need. It starts at width - 2 because the
                // last entry takes no part.
                for (int x = width - 2; x >= 0; --x) {
                    const int32_t value = reference.Pixel(type, x, y);
                    // A negative value would give a negative remainder below, which is no palette
                    // index.
                    ASSERT_GE(value, 0) << "type " << type << " x " << x << " y " << y;
                    ASSERT_EQ(ShownPicture().ImageState.scanline[x], value % 235)
                        << "type " << type << " x " << x << " y " << y;
                }
                ASSERT_EQ(ShownPicture().ImageState.scanline[width - 1], 0)
                    << "the last entry is never written";
                ASSERT_EQ(ShownPicture().ImageState.alternate, reference.alternate);
                ASSERT_EQ(ShownPicture().ImageState.shift, reference.shift);
            }
        }
        EndRender();
    }
}

// The end of the range is exclusive: types 0 to 19.
INSTANTIATE_TEST_SUITE_P(AllTypes, PatternTypeTest, ::testing::Range(0, 20));

TEST(PatternTypes, WorkedExampleOfTypeTwo)
{
    ScratchFolder folder;
    StartSaver(folder, 64, 8, "Type=2\n");
    // At x = 10 of row 1: R[y] + C[x] = 17000 and s = 6 give 265 mod 20 = 5;
    // w(10) = 50 and u = 10 give 56, and with D2 = 3 that is 18: index 23.
    ShownPicture().ImageState.shift = 6;
    ShownPicture().ImageState.xorDivisor = 3;
    ShownPicture().ImageState.columnXorScale = 5.0f;  // w(10) = 50
    ShownPicture().ImageState.rowXorScale = 10.0f;    // u(1) = 10
    ShownPicture().ImageState.RowProfile[1] = 9000;
    ShownPicture().ImageState.ColumnProfile[10] = 8000;
    ShownPicture().ImageState.currentRow = 1;
    ShownPicture().ImageState.imageNumber += 1;  // the image's tables are made afresh
    ComposeScanline(ShownPicture());
    EXPECT_EQ(ShownPicture().ImageState.scanline[10], 23);
    EndRender();
}

// A row flips the flag once per composed pixel, and it composes width - 1 of them. Width 64 makes
// 63 flips and ends inverted; width 65 makes 64 and ends as it began.
TEST(PatternTypes, AlternatingTypesStartEvenWidthRowsOnOppositeStates)
{
    for (auto [width, flips] : {std::pair<int16_t, bool>{64, true}, {65, false}}) {
        ScratchFolder folder;
        StartSaver(folder, width, 8, "Type=10\n");
        const bool before = ShownPicture().ImageState.alternate;
        ShownPicture().ImageState.currentRow = 0;
        ComposeScanline(ShownPicture());
        EXPECT_EQ(ShownPicture().ImageState.alternate != before, flips) << "width " << width;
        EndRender();
    }
}

// Types 8 and 14 take remainders by maxX and maxY, so the smallest extents matter most to them.
// Width 1 leaves no pixel to compose, width 2 leaves one.
TEST(PatternTypes, NarrowScreensComposeNothingOrOnePixel)
{
    for (auto [width, height] :
         {std::pair<int16_t, int16_t>{1, 31}, {33, 1}, {1, 40}, {2, 32}, {40, 2}}) {
        for (int type : {8, 14, 6, 19}) {
            ScratchFolder folder;
            ASSERT_TRUE(StartSaver(folder, width, height, "Type=" + std::to_string(type) + "\n"));
            for (uint16_t y = 0; y <= ShownPicture().ImageState.maxY; ++y) {
                ShownPicture().ImageState.currentRow = y;
                ComposeScanline(ShownPicture());
            }
            for (int x = 0; x + 1 < width; ++x)
                EXPECT_LT(ShownPicture().ImageState.scanline[x], 235);
            EndRender();
        }
    }
}

}  // namespace
