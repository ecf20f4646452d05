// Generating the cycling palette: effects, renewal and the Bugify darkening.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/cycle_palette.h"
#include "engine/picture.h"
#include "engine/random.h"
#include "engine/wave_tables.h"
#include "test_support.h"

namespace {

using test_support::StateGiving;

// Checks how the palette is renewed and how effects are chosen, with the random draws under
// control. Tests set picture.random.state to a known seed, repeat the expected draws on a
// RandomState of their own, and compare results. Where the final states are compared too, an extra
// or missing draw also fails. Each test gets a fresh picture with a frequency range of 4, and
// palette points into that picture.
class CyclePaletteTest : public ::testing::Test {
protected:
    void SetUp() override { picture.palette.freqRange = 4; }

    Picture picture;
    CyclePalette* palette = &picture.palette;
};

TEST_F(CyclePaletteTest, CreationValues)
{
    EXPECT_EQ(palette->logPalette.palVersion, 0x300);
    EXPECT_EQ(palette->logPalette.palNumEntries, 235);
    EXPECT_EQ(palette->renewIntervalMs, 15000u);
    EXPECT_EQ(palette->shifted, 1);
    EXPECT_FLOAT_EQ(palette->decayBase, 0.5f);
    EXPECT_FLOAT_EQ(palette->decaySpan, 0.4f);
    EXPECT_EQ(palette->paletteDevice, 1);
    EXPECT_EQ(palette->lowColour, 0);
    for (int i = 0; i < 235; ++i) {
        const PALETTEENTRY& e = palette->Entries()[i];
        ASSERT_EQ(e.peFlags, PC_RESERVED);
        // The three channels joined by OR are 0 just when each of them is 0, so this checks for
        // black in one step.
        ASSERT_EQ(e.peRed | e.peGreen | e.peBlue, 0);
    }
}

TEST_F(CyclePaletteTest, RenewalFillsEachEntryWithItsValueNumber)
{
    picture.random.state = 12345;
    RenewPalette(picture, 1000);
    palette->bugify = 0;
    // Each channel's step has reached 235, the number of entries, so no entry is left waiting for
    // its new colour.
    EXPECT_EQ(palette->redStep, 235);
    EXPECT_EQ(palette->greenStep, 235);
    EXPECT_EQ(palette->blueStep, 235);
    EXPECT_EQ(palette->renewAt, 1000u + 15000u);
    for (int i = 0; i < 235; ++i) {
        const PALETTEENTRY& e = palette->Entries()[i];
        ASSERT_EQ(e.peRed, ChannelValue(picture, palette->redFreq, palette->redPhase, i));
        ASSERT_EQ(e.peGreen, ChannelValue(picture, palette->greenFreq, palette->greenPhase, i));
        ASSERT_EQ(e.peBlue, ChannelValue(picture, palette->blueFreq, palette->bluePhase, i));
    }
}

TEST_F(CyclePaletteTest, FrequenciesAndPhasesKeepTheirRanges)
{
    // A frequency is a draw modulo the range plus 2, so range 4 gives 2 to 5 and range 11 gives 2
    // to 12. A phase names one of the 235 entries, 0 to 234.
    for (const int16_t range : std::initializer_list<int16_t>{4, 11}) {
        palette->freqRange = range;
        for (uint32_t seed = 1; seed < 200; ++seed) {
            picture.random.state = seed * 7919u;
            RenewPalette(picture, 1000);
            for (int32_t f : {palette->redFreq, palette->greenFreq, palette->blueFreq}) {
                ASSERT_GE(f, 2);
                ASSERT_LE(f, range + 1);
            }
            for (int32_t p : {palette->redPhase, palette->greenPhase, palette->bluePhase}) {
                ASSERT_GE(p, 0);
                ASSERT_LE(p, 234);
            }
            ASSERT_GE(palette->stripeFreq, 5);
            ASSERT_LE(palette->stripeFreq, 19);
        }
    }
}

TEST_F(CyclePaletteTest, HeldWaveTableMakesTheFrequenciesTheFirstDraws)
{
    palette->holdWaveTable = 1;
    picture.WaveTable.fill(1234);
    RandomState replay{99};
    // The three initialisers run from left to right, which fixes the order of the draws: red,
    // green, blue.
    const int32_t red = Rand15(replay) % 4 + 2, green = Rand15(replay) % 4 + 2,
                  blue = Rand15(replay) % 4 + 2;
    picture.random.state = 99;
    RenewPalette(picture, 1000);
    EXPECT_EQ(palette->redFreq, red);
    EXPECT_EQ(palette->greenFreq, green);
    EXPECT_EQ(palette->blueFreq, blue);
    EXPECT_EQ(picture.WaveTable[100], 1234) << "the held table is kept";
}

TEST_F(CyclePaletteTest, StripedChannelsAreHalvedAndVanishOnTheZeroSine)
{
    picture.WaveTable.fill(16383);  // every plain channel value would be 255
    palette->striped = 1;
    palette->stripeFreq = 1;
    EXPECT_EQ(ChannelValue(picture, 2, 0, 2047), 0) << "SineTable[2047] is 0";
    // Halving caps a striped channel at 127, since 255 / 2 is 127 in whole numbers.
    for (int32_t n = 0; n < 4096; ++n) ASSERT_LE(ChannelValue(picture, 3, 5, n), 127);
    palette->striped = 0;
    EXPECT_EQ(ChannelValue(picture, 2, 0, 2047), 255);
}

TEST_F(CyclePaletteTest, BugifyKeepsEntryZeroAndRestartsTheScale)
{
    picture.WaveTable.fill(16383);
    palette->bugify = 1;
    palette->holdWaveTable = 1;
    palette->decayBase = 0.84f;
    palette->decaySpan = 0.15f;
    // The decay draw is the last of the renewal; make it 0, so D = 0.84.
    picture.random.state = StateGiving([](RandomState& random) {
        // Seven draws come before the decay draw, so the predicate discards them and accepts a
        // state whose eighth draw is 0. The decay is then its base, 0.84, with nothing added from
        // the span.
        for (int i = 0; i < 7; ++i) Rand15(random);
        return Rand15(random) == 0;
    });
    RenewPalette(picture, 1000);
    EXPECT_EQ(palette->frozen, 1);
    const PALETTEENTRY* e = palette->Entries();
    // The full value returns each 67 entries, at 0, 67, 134 and 201.
    for (int full : {0, 67, 134, 201}) EXPECT_EQ(e[full].peRed, 255) << "entry " << full;
    // 255 x 0.84 is 214.2, stored as 214. By entry 66, the last before the restart, the red has
    // fallen to 0.
    EXPECT_EQ(e[1].peRed, 214) << "255 x 0.84";
    EXPECT_LT(e[66].peRed, 1);
}

// Draws each effect takes and the flags it sets.
struct EffectCase {
    int16_t effect;
    int16_t bugify;
    int16_t striped;
    int coarse;  // -1: as drawn
};

TEST_F(CyclePaletteTest, EffectFlags)
{
    // Effects 2 and 3 fix coarse at 0 and 1, yet they still use up the draw, so the random
    // sequence moves on equally for all four.
    const EffectCase cases[] = {{0, 1, 0, -1}, {1, 0, 1, -1}, {2, 0, 0, 0}, {3, 0, 0, 1}};
    for (const EffectCase& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            RandomState replay{seed};
            const int16_t drawnCoarse = static_cast<int16_t>(Rand15(replay) % 2);
            picture.random.state = seed;
            SelectEffect(picture, c.effect);
            EXPECT_EQ(picture.currentEffect, c.effect);
            EXPECT_EQ(picture.random.state, replay.state)
                << "effect " << c.effect << " takes one draw";
            EXPECT_EQ(palette->bugify, c.bugify);
            EXPECT_EQ(palette->striped, c.striped);
            EXPECT_EQ(palette->coarse, c.coarse < 0 ? drawnCoarse : c.coarse);
        }
    }
}

TEST_F(CyclePaletteTest, RandomEffectDrawsBugifyThenStriped)
{
    // Numbers outside 0 to 3, negative ones included, choose the flags at random.
    for (const int16_t effect : std::initializer_list<int16_t>{4, 7, -1, 9}) {
        for (uint32_t seed = 1; seed < 400; ++seed) {
            RandomState replay{seed};
            const int16_t coarse = static_cast<int16_t>(Rand15(replay) % 2);
            const int16_t bugify = Rand15(replay) % 6 == 1 ? 1 : 0;
            // The && skips the third draw when bugify is 1, so the replay takes two draws or three
            // just as SelectEffect must, and the two flags are never set together.
            const int16_t striped = bugify == 0 && Rand15(replay) % 6 == 1 ? 1 : 0;
            picture.random.state = seed;
            SelectEffect(picture, effect);
            ASSERT_EQ(palette->coarse, coarse);
            ASSERT_EQ(palette->bugify, bugify);
            ASSERT_EQ(palette->striped, striped);
            ASSERT_EQ(picture.random.state, replay.state)
                << "two draws, or three when bugify came out 0";
        }
    }
}

}  // namespace
