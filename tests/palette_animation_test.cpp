// Moving the palette: windows on each channel's sequence, the frozen ring,
// the due times and the devices without a palette.
#include <gtest/gtest.h>

#include "engine/cycle_palette.h"
#include "engine/palette_animation.h"
#include "engine/picture.h"
#include "engine/random.h"
#include "engine/wave_tables.h"
#include "test_support.h"

namespace {

using test_support::ScratchFolder;
using test_support::ShownPicture;
using test_support::StartSaver;

// Whether a tick ran at `now`: it hands out the entries it moved.
bool Ticks(Picture& picture, int32_t intervalMs, DWORD now)
{
    // Clearing the step first means that a non-null pointer below can only come from this call,
    // not from an earlier tick.
    picture.step = FrameOutput{};
    TickPalette(picture, intervalMs, now);
    return picture.step.animatedEntries != nullptr;
}

// A Picture set up by hand, with no saver started, so each test sets the palette's fields itself
// and passes the clock in as a number.
class PaletteAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        palette->freqRange = 11;
        // Far longer than the times used here: after a renewal at 5000 the next one is due at
        // 1005000, so none interrupts a run of ticks.
        palette->renewIntervalMs = 1000000;
        // A fixed state makes the wave table and the renewal's draws the same in every run.
        picture.random.state = 4242;
        BuildWaveTable(picture.WaveTable, picture.random, 0);
        palette->holdWaveTable = 1;
        RenewPalette(picture, 5000);
    }

    // Checks that entry i holds each channel's value at i plus that channel's offset, the steps
    // moved since the last renewal. With red at 300, entry 0 must hold value 300 and entry 234
    // value 534. Frequencies and phases are read from the palette now, so the offsets count from
    // its latest renewal.
    void ExpectWindow(int red, int green, int blue)
    {
        for (int i = 0; i < 235; ++i) {
            const PALETTEENTRY& e = palette->Entries()[i];
            ASSERT_EQ(e.peRed, ChannelValue(picture, palette->redFreq, palette->redPhase, i + red));
            ASSERT_EQ(e.peGreen,
                      ChannelValue(picture, palette->greenFreq, palette->greenPhase, i + green));
            ASSERT_EQ(e.peBlue,
                      ChannelValue(picture, palette->blueFreq, palette->bluePhase, i + blue));
            // Windows lets AnimatePalette change only entries carrying this flag, so a tick must
            // keep it.
            ASSERT_EQ(e.peFlags, PC_RESERVED);
        }
    }

    Picture picture;
    CyclePalette* palette = &picture.palette;
};

TEST_F(PaletteAnimationTest, EachTickMovesTheChannelWindows)
{
    // The steps green and blue take in one tick; red takes one in both cases.
    struct Case {
        int16_t shifted;
        int green;
        int blue;
    };
    for (Case c : {Case{0, 1, 1}, Case{1, 2, 3}}) {
        // Starts the windows at offset 0 again, as the first case leaves them 300 steps on. The
        // flags are set afterwards, so the ticks see the case's values whatever the renewal chose.
        RenewPalette(picture, 5000);
        palette->frozen = 0;
        palette->shifted = c.shifted;
        // More ticks than the 235 entries, so no starting colour is still in the window. With
        // `shifted` set, the offsets end at 300, 600 and 900.
        for (int k = 1; k <= 300; ++k) PaletteTick(picture, 5000);
        ExpectWindow(300, 300 * c.green, 300 * c.blue);
        EXPECT_EQ(picture.step.animatedEntries, palette->Entries()) << "the entries are handed out";
    }
}

// A frozen ring draws no new colours: entry i takes the colour of entry i + 1, and entry 0 goes
// round to entry 234.
TEST_F(PaletteAnimationTest, FrozenRingTurnsBackAfter235Ticks)
{
    palette->frozen = 1;
    palette->shifted = 1;  // no effect on a frozen ring
    PALETTEENTRY start[235];
    std::copy(palette->Entries(), palette->Entries() + 235, start);
    PaletteTick(picture, 5000);
    EXPECT_EQ(palette->Entries()[234].peRed, start[0].peRed);
    EXPECT_EQ(palette->Entries()[0].peRed, start[1].peRed);
    // Starts at 1 because one tick has already run: 1 + 234 makes the full turn of 235.
    for (int k = 1; k < 235; ++k) PaletteTick(picture, 5000);
    for (int i = 0; i < 235; ++i) {
        ASSERT_EQ(palette->Entries()[i].peRed, start[i].peRed);
        ASSERT_EQ(palette->Entries()[i].peGreen, start[i].peGreen);
        ASSERT_EQ(palette->Entries()[i].peBlue, start[i].peBlue);
    }
}

TEST_F(PaletteAnimationTest, TickIsDueOnlyAfterNextTickAt)
{
    palette->nextTickAt = 5000;
    EXPECT_FALSE(Ticks(picture, 1, 5000)) << "equal to the clock: not due";
    EXPECT_TRUE(Ticks(picture, 1, 5001));
    EXPECT_EQ(palette->nextTickAt, 5002u) << "the tick's moment plus the interval";
    EXPECT_FALSE(Ticks(picture, 1, 5002)) << "interval 1: due two ms after";
    EXPECT_TRUE(Ticks(picture, 1, 5003));
}

TEST_F(PaletteAnimationTest, TimesCompareAsPlainUnsignedNumbersAcrossTheWrap)
{
    // Due just before the wrap: once the clock has wrapped to a small count the
    // deadline looks far ahead, and no tick runs.
    palette->nextTickAt = 0xFFFFFFF0u;
    // As unsigned numbers 5 is below 0xFFFFFFF0. A signed difference would give 21 ms overdue and
    // let the tick run.
    EXPECT_FALSE(Ticks(picture, 10, 5));
    EXPECT_TRUE(Ticks(picture, 10, 0xFFFFFFF1u));
    EXPECT_EQ(palette->nextTickAt, 0xFFFFFFF1u + 10u) << "the sum wraps";
}

TEST_F(PaletteAnimationTest, RenewalInATickComesBeforeTheMove)
{
    palette->renewAt = 4999;  // passed
    palette->shifted = 0;
    picture.currentEffect = 2;  // Smooth: not frozen
    PaletteTick(picture, 5000);
    EXPECT_EQ(palette->renewAt, 5000u + palette->renewIntervalMs);
    // The offsets count from the new frequencies and phases, so 1 means renewed, then moved once.
    // Moving first would leave the windows at 0.
    ExpectWindow(1, 1, 1);
}

TEST(PaletteAnimationDevices, WithoutAPaletteOnlyTheFirstTickRuns)
{
    for (display::DeviceKind kind :
         {display::DeviceKind::TrueColour, display::DeviceKind::LowColour}) {
        ScratchFolder folder;
        ASSERT_TRUE(StartSaver(folder, 40, 40, "", 100, kind));
        Picture& picture = ShownPicture();
        CyclePalette* palette = &picture.palette;
        EXPECT_EQ(palette->lowColour, kind == display::DeviceKind::LowColour ? 1 : 0);
        EXPECT_EQ(picture.devicePalette, 0);
        palette->renewAt = 0;  // a renewal is due in the first tick
        // A renewal draws random numbers, so a changed state shows that one took place.
        const uint32_t state = picture.random.state;
        picture.step = FrameOutput{};
        PaletteTick(picture, 100);
        EXPECT_NE(picture.random.state, state) << "the first tick renews";
        EXPECT_EQ(palette->paletteDevice, 0);
        EXPECT_NE(picture.step.animatedEntries, nullptr);
        const PALETTEENTRY first = palette->Entries()[0];
        // The clock standing at 100 is not what stops these ticks: in the tests above, repeated
        // calls at one time each moved the entries.
        for (int i = 0; i < 10; ++i) {
            picture.step = FrameOutput{};
            PaletteTick(picture, 100);
            EXPECT_EQ(picture.step.animatedEntries, nullptr);
        }
        EXPECT_EQ(palette->Entries()[0].peRed, first.peRed) << "nothing moves any more";
        // Ends this saver inside the loop, before its folder goes out of scope and the next device
        // kind starts.
        EndRender();
    }
}

}  // namespace
