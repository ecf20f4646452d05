// Moving the palette: windows on each channel's sequence, the frozen ring,
// the due times and the devices without a palette.
#include <gtest/gtest.h>

#include "engine/cycle_palette.h"
#include "engine/palette_animation.h"
#include "engine/random.h"
#include "engine/wave_tables.h"
#include "platform/backends/headless/headless.h"
#include "platform/drawing/gdi.h"
#include "platform/system/tick_count.h"
#include "platform/windows/window.h"

namespace {

class PaletteAnimationTest : public ::testing::Test {
protected:
    void Open(display::DeviceKind kind)
    {
        headless::Open(64, 48, kind, 5000);
        ResetCyclePaletteModule();
        window = window_table::Add(RECT{0, 0, 64, 48}, nullptr);
        dc = GetDC(window);
        palette = CreateCyclePalette(dc);
        palette->freqRange = 11;
        palette->renewIntervalMs = 1000000;
        SetRandState(4242);
        BuildWaveTable(0);
        palette->holdWaveTable = 1;
        RenewPalette(palette);
    }
    void SetUp() override { Open(display::DeviceKind::Palette); }
    void TearDown() override { DestroyCyclePalette(palette); }

    void ExpectWindow(int red, int green, int blue)
    {
        for (int i = 0; i < 235; ++i) {
            const PALETTEENTRY& e = palette->Entries()[i];
            ASSERT_EQ(e.peRed, ChannelValue(palette, palette->redFreq, palette->redPhase, i + red));
            ASSERT_EQ(e.peGreen, ChannelValue(palette, palette->greenFreq, palette->greenPhase, i + green));
            ASSERT_EQ(e.peBlue, ChannelValue(palette, palette->blueFreq, palette->bluePhase, i + blue));
            ASSERT_EQ(e.peFlags, PC_RESERVED);
        }
    }

    HWND window = 0;
    HDC dc = 0;
    CyclePalette* palette = nullptr;
};

TEST_F(PaletteAnimationTest, EachTickMovesTheChannelWindows)
{
    struct Case {
        int16_t shifted;
        int green;
        int blue;
    };
    for (Case c : {Case{0, 1, 1}, Case{1, 2, 3}}) {
        RenewPalette(palette);
        palette->frozen = 0;
        palette->shifted = c.shifted;
        for (int k = 1; k <= 300; ++k) PaletteTick(palette);
        ExpectWindow(300, 300 * c.green, 300 * c.blue);
    }
}

TEST_F(PaletteAnimationTest, FrozenRingTurnsBackAfter235Ticks)
{
    palette->frozen = 1;
    palette->shifted = 1;  // no effect on a frozen ring
    PALETTEENTRY start[235];
    std::copy(palette->Entries(), palette->Entries() + 235, start);
    PaletteTick(palette);
    EXPECT_EQ(palette->Entries()[234].peRed, start[0].peRed);
    EXPECT_EQ(palette->Entries()[0].peRed, start[1].peRed);
    for (int k = 1; k < 235; ++k) PaletteTick(palette);
    for (int i = 0; i < 235; ++i) {
        ASSERT_EQ(palette->Entries()[i].peRed, start[i].peRed);
        ASSERT_EQ(palette->Entries()[i].peGreen, start[i].peGreen);
        ASSERT_EQ(palette->Entries()[i].peBlue, start[i].peBlue);
    }
}

TEST_F(PaletteAnimationTest, TickIsDueOnlyAfterNextTickAt)
{
    palette->nextTickAt = 5000;  // equal to the clock: not due
    const int calls = gdi::GetCounts().animateCalls;
    TickPalette(palette, 1);
    EXPECT_EQ(gdi::GetCounts().animateCalls, calls);
    tick_count::SetVirtual(5001);
    TickPalette(palette, 1);
    EXPECT_EQ(gdi::GetCounts().animateCalls, calls + 1);
    EXPECT_EQ(palette->nextTickAt, 5002u) << "read again after the tick, plus the interval";
    tick_count::SetVirtual(5002);
    TickPalette(palette, 1);
    EXPECT_EQ(gdi::GetCounts().animateCalls, calls + 1) << "interval 1: due two ms after";
    tick_count::SetVirtual(5003);
    TickPalette(palette, 1);
    EXPECT_EQ(gdi::GetCounts().animateCalls, calls + 2);
}

TEST_F(PaletteAnimationTest, TimesCompareAsPlainUnsignedNumbersAcrossTheWrap)
{
    // Due just before the wrap: once the clock has wrapped to a small count the
    // deadline looks far ahead, and no tick runs.
    palette->nextTickAt = 0xFFFFFFF0u;
    tick_count::SetVirtual(5);
    const int calls = gdi::GetCounts().animateCalls;
    TickPalette(palette, 10);
    EXPECT_EQ(gdi::GetCounts().animateCalls, calls);
    tick_count::SetVirtual(0xFFFFFFF1u);
    TickPalette(palette, 10);
    EXPECT_EQ(gdi::GetCounts().animateCalls, calls + 1);
    EXPECT_EQ(palette->nextTickAt, 0xFFFFFFF1u + 10u) << "the sum wraps";
}

TEST_F(PaletteAnimationTest, RenewalInATickComesBeforeTheMove)
{
    palette->renewAt = 4999;  // passed
    palette->shifted = 0;
    currentEffect = 2;  // Smooth: not frozen
    PaletteTick(palette);
    EXPECT_EQ(palette->renewAt, 5000u + palette->renewIntervalMs);
    ExpectWindow(1, 1, 1);
}

TEST(PaletteAnimationDevices, WithoutAPaletteOnlyTheFirstTickRuns)
{
    for (display::DeviceKind kind : {display::DeviceKind::TrueColour, display::DeviceKind::LowColour}) {
        headless::Open(32, 32, kind, 100);
        ResetCyclePaletteModule();
        const HWND window = window_table::Add(RECT{0, 0, 32, 32}, nullptr);
        CyclePalette* palette = CreateCyclePalette(GetDC(window));
        EXPECT_EQ(palette->lowColour, kind == display::DeviceKind::LowColour ? 1 : 0);
        palette->freqRange = 4;
        RenewPalette(palette);
        palette->renewAt = 0;  // a renewal is due in the first tick
        const uint32_t state = RandState();
        PaletteTick(palette);
        EXPECT_NE(RandState(), state) << "the first tick renews";
        EXPECT_EQ(palette->paletteDevice, 0);
        EXPECT_EQ(gdi::GetCounts().animateCalls, 1);
        const PALETTEENTRY first = palette->Entries()[0];
        for (int i = 0; i < 10; ++i) PaletteTick(palette);
        EXPECT_EQ(gdi::GetCounts().animateCalls, 1);
        EXPECT_EQ(palette->Entries()[0].peRed, first.peRed) << "nothing moves any more";
        DestroyCyclePalette(palette);
    }
}

}  // namespace
