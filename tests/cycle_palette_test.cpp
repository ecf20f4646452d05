// Generating the cycling palette: effects, renewal and the Bugify darkening.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/cycle_palette.h"
#include "engine/random.h"
#include "engine/wave_tables.h"
#include "platform/backends/headless/headless.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/window.h"
#include "test_support.h"

namespace {

using test_support::StateGiving;

class CyclePaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::Open(64, 48, display::DeviceKind::Palette, 1000);
        ResetCyclePaletteModule();
        window = window_table::Add(RECT{0, 0, 64, 48}, nullptr);
        dc = GetDC(window);
        palette = CreateCyclePalette(dc);
        palette->freqRange = 4;
    }
    void TearDown() override
    {
        DestroyCyclePalette(palette);
        ReleaseDC(window, dc);
    }

    HWND window = 0;
    HDC dc = 0;
    CyclePalette* palette = nullptr;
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
        ASSERT_EQ(e.peRed | e.peGreen | e.peBlue, 0);
    }
}

TEST_F(CyclePaletteTest, RenewalFillsEachEntryWithItsValueNumber)
{
    SetRandState(12345);
    RenewPalette(palette);
    palette->bugify = 0;
    EXPECT_EQ(palette->redStep, 235);
    EXPECT_EQ(palette->greenStep, 235);
    EXPECT_EQ(palette->blueStep, 235);
    EXPECT_EQ(palette->renewAt, 1000u + 15000u);
    for (int i = 0; i < 235; ++i) {
        const PALETTEENTRY& e = palette->Entries()[i];
        ASSERT_EQ(e.peRed, ChannelValue(palette, palette->redFreq, palette->redPhase, i));
        ASSERT_EQ(e.peGreen, ChannelValue(palette, palette->greenFreq, palette->greenPhase, i));
        ASSERT_EQ(e.peBlue, ChannelValue(palette, palette->blueFreq, palette->bluePhase, i));
    }
}

TEST_F(CyclePaletteTest, FrequenciesAndPhasesKeepTheirRanges)
{
    for (const int16_t range : std::initializer_list<int16_t>{4, 11}) {
        palette->freqRange = range;
        for (uint32_t seed = 1; seed < 200; ++seed) {
            SetRandState(seed * 7919u);
            RenewPalette(palette);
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
    WaveTable.fill(1234);
    SetRandState(99);
    const int32_t red = Rand15() % 4 + 2, green = Rand15() % 4 + 2, blue = Rand15() % 4 + 2;
    SetRandState(99);
    RenewPalette(palette);
    EXPECT_EQ(palette->redFreq, red);
    EXPECT_EQ(palette->greenFreq, green);
    EXPECT_EQ(palette->blueFreq, blue);
    EXPECT_EQ(WaveTable[100], 1234) << "the held table is kept";
}

TEST_F(CyclePaletteTest, StripedChannelsAreHalvedAndVanishOnTheZeroSine)
{
    WaveTable.fill(16383);  // every plain channel value would be 255
    palette->striped = 1;
    palette->stripeFreq = 1;
    EXPECT_EQ(ChannelValue(palette, 2, 0, 2047), 0) << "SineTable[2047] is 0";
    for (int32_t n = 0; n < 4096; ++n) ASSERT_LE(ChannelValue(palette, 3, 5, n), 127);
    palette->striped = 0;
    EXPECT_EQ(ChannelValue(palette, 2, 0, 2047), 255);
}

TEST_F(CyclePaletteTest, BugifyKeepsEntryZeroAndRestartsTheScale)
{
    WaveTable.fill(16383);
    palette->bugify = 1;
    palette->holdWaveTable = 1;
    palette->decayBase = 0.84f;
    palette->decaySpan = 0.15f;
    // The decay draw is the last of the renewal; make it 0, so D = 0.84.
    const uint32_t state = StateGiving([] {
        for (int i = 0; i < 7; ++i) Rand15();
        return Rand15() == 0;
    });
    SetRandState(state);
    RenewPalette(palette);
    EXPECT_EQ(palette->frozen, 1);
    const PALETTEENTRY* e = palette->Entries();
    for (int full : {0, 67, 134, 201}) EXPECT_EQ(e[full].peRed, 255) << "entry " << full;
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
    const EffectCase cases[] = {{0, 1, 0, -1}, {1, 0, 1, -1}, {2, 0, 0, 0}, {3, 0, 0, 1}};
    for (const EffectCase& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            SetRandState(seed);
            const int16_t drawnCoarse = static_cast<int16_t>(Rand15() % 2);
            const uint32_t afterOneDraw = RandState();
            SetRandState(seed);
            SelectEffect(palette, c.effect);
            EXPECT_EQ(currentEffect, c.effect);
            EXPECT_EQ(RandState(), afterOneDraw) << "effect " << c.effect << " takes one draw";
            EXPECT_EQ(palette->bugify, c.bugify);
            EXPECT_EQ(palette->striped, c.striped);
            EXPECT_EQ(palette->coarse, c.coarse < 0 ? drawnCoarse : c.coarse);
        }
    }
}

TEST_F(CyclePaletteTest, RandomEffectDrawsBugifyThenStriped)
{
    for (const int16_t effect : std::initializer_list<int16_t>{4, 7, -1, 9}) {
        for (uint32_t seed = 1; seed < 400; ++seed) {
            SetRandState(seed);
            const int16_t coarse = static_cast<int16_t>(Rand15() % 2);
            const int16_t bugify = Rand15() % 6 == 1 ? 1 : 0;
            const int16_t striped = bugify == 0 && Rand15() % 6 == 1 ? 1 : 0;
            const uint32_t after = RandState();
            SetRandState(seed);
            SelectEffect(palette, effect);
            ASSERT_EQ(palette->coarse, coarse);
            ASSERT_EQ(palette->bugify, bugify);
            ASSERT_EQ(palette->striped, striped);
            ASSERT_EQ(RandState(), after) << "two draws, or three when bugify came out 0";
        }
    }
}

TEST_F(CyclePaletteTest, DestroyPutsThePreviousPaletteBackBeforeDeleting)
{
    const int live = gdi::GetCounts().liveObjects;
    const HPALETTE selected = SelectPalette(dc, previousPalette, FALSE);
    EXPECT_EQ(selected, gdiPalette);
    SelectPalette(dc, gdiPalette, FALSE);
    DestroyCyclePalette(palette);
    EXPECT_EQ(gdi::GetCounts().liveObjects, live - 1) << "the palette was deleted";
    palette = CreateCyclePalette(dc);
}

}  // namespace
