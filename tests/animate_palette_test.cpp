// Animating a realised palette: the reserved entries in the range take the new
// colours, on the screen where they show and in the palette itself; nothing
// else changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/drawing/display.h"
#include "platform/drawing/gdi.h"
#include "tests/window_fixture.h"

namespace {

using window_fixture::WindowTest;

// One palette and one AnimatePalette call on it; the name labels failures.
struct AnimateCase {
    std::string name;
    int size;     // entries in the palette
    int plainAt;  // an entry without PC_RESERVED, or -1
    UINT first;
    UINT count;
    bool realised;
};

// Gives neighbouring entries different colours and lets the seed tell old from new: entry 10 is
// 30, 245, 70 with seed 0 and 70, 205, 150 with seed 40. Larger results wrap to a byte, so entry
// 100 has red 300 - 256 = 44.
PALETTEENTRY Colour(int i, int seed, BYTE flags)
{
    return PALETTEENTRY{static_cast<BYTE>(i * 3 + seed), static_cast<BYTE>(255 - i - seed),
                        static_cast<BYTE>(i * 7 + 2 * seed), flags};
}

// Drops the flags, which belong to the logical palette and have no place on the screen.
display::Rgb Shown(const PALETTEENTRY& e) { return display::Rgb{e.peRed, e.peGreen, e.peBlue}; }

bool Same(const display::Rgb& a, const display::Rgb& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class AnimatePaletteTest : public WindowTest {};

TEST_F(AnimatePaletteTest, ReservedEntriesInTheRangeTakeTheNewColoursAndNothingElseChanges)
{
    // The third case asks for entries 230 to 249 of a palette that ends at 235, so 6 sources are
    // used and 14 ignored. The last case selects the palette without realising it: its entries
    // change but the screen must not.
    const std::vector<AnimateCase> cases = {
        {"the whole palette", 236, -1, 0, 236, true},
        {"a range inside", 236, -1, 10, 20, true},
        {"a range past the end", 236, -1, 230, 20, true},
        {"one entry not reserved", 236, 100, 0, 236, true},
        {"a palette not realised", 236, -1, 0, 236, false},
    };
    const HWND window = Popup(0, 0, Width, Height);
    for (const AnimateCase& c : cases) {
        LOGPALETTE logical{0x300, static_cast<WORD>(c.size), {}};
        for (int i = 0; i < c.size; ++i) {
            // With plainAt at -1 no index matches, so the whole palette is reserved.
            logical.palPalEntries[i] = Colour(i, 0, i == c.plainAt ? 0 : PC_RESERVED);
        }
        const HDC dc = GetDC(window);
        const HPALETTE palette = CreatePalette(&logical);
        SelectPalette(dc, palette, FALSE);
        if (c.realised) RealizePalette(dc);
        // Sources count from the start of the range, not of the palette: sources[0] belongs to
        // entry c.first.
        std::vector<PALETTEENTRY> sources(c.count);
        for (UINT i = 0; i < c.count; ++i)
            sources[i] = Colour(static_cast<int>(c.first + i), 40, 0);

        // What each entry holds afterwards, by the rule, and where it shows.
        std::vector<PALETTEENTRY> expected(logical.palPalEntries, logical.palPalEntries + c.size);
        for (UINT at = c.first; at < std::min<UINT>(c.first + c.count, static_cast<UINT>(c.size));
             ++at) {
            if ((expected[at].peFlags & PC_RESERVED) == 0) continue;
            const PALETTEENTRY& s = sources[at - c.first];
            // The entry keeps its own flags. The sources carry 0, so copying theirs would wrongly
            // expect the reservation to vanish.
            expected[at] = PALETTEENTRY{s.peRed, s.peGreen, s.peBlue, expected[at].peFlags};
        }
        // Copied before the call, so system entries outside the palette's slots are checked for
        // staying as they were.
        std::array<display::Rgb, display::SystemPaletteSize> screen = display::SystemPalette();
        if (c.realised) {
            // Palette entry i is expected at FirstFreeEntry + i, so entries beyond FreeEntryCount
            // are left out of the comparison.
            for (int i = 0; i < std::min(c.size, display::FreeEntryCount); ++i) {
                screen[static_cast<size_t>(display::FirstFreeEntry + i)] =
                    Shown(expected[static_cast<size_t>(i)]);
            }
        }
        // Read before the call: the version must move when the palette is realised and stay put
        // when it is not.
        const uint64_t version = display::PaletteVersion();

        AnimatePalette(palette, c.first, c.count, sources.data());
        for (size_t i = 0; i < screen.size(); ++i) {
            EXPECT_TRUE(Same(display::SystemPalette()[i], screen[i]))
                << c.name << ", system entry " << i;
        }
        EXPECT_EQ(display::PaletteVersion() != version, c.realised) << c.name;

        // Realised afresh, the palette shows the colours it holds now.
        UnrealizeObject(palette);
        // In the case not realised earlier, this is the first time the colours reach the screen,
        // which proves that AnimatePalette changed the palette itself.
        RealizePalette(dc);
        for (int i = 0; i < std::min(c.size, display::FreeEntryCount); ++i) {
            EXPECT_TRUE(
                Same(display::SystemPalette()[static_cast<size_t>(display::FirstFreeEntry + i)],
                     Shown(expected[static_cast<size_t>(i)])))
                << c.name << ", entry " << i;
        }
        // Selecting the stock palette frees ours from the context, so that it can be deleted.
        SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteObject(palette);
        ReleaseDC(window, dc);
    }
}

// On a headless screen animated colours wait for a reader; the screen keeps
// them when the palette they came from is deleted before anything read them,
// and a second palette's colours join them.
TEST_F(AnimatePaletteTest, ColoursThatWaitOutliveThePaletteTheyCameFrom)
{
    // The test means nothing unless colours are held back, so it stops here if they are not.
    ASSERT_TRUE(display::ColoursWait());
    struct Case {
        const char* name;
        // Runs after the animation and before the first read of the screen, the moment at which
        // waiting colours could be lost.
        void (*after)(HPALETTE palette, HDC dc);
    };
    const Case cases[] = {
        {"the palette deleted",
         [](HPALETTE palette, HDC dc) {
             SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
             DeleteObject(palette);
         }},
        {"colours written at once from now on",
         [](HPALETTE, HDC) { display::LetColoursWait(false); }},
    };
    const HWND window = Popup(0, 0, Width, Height);
    for (const Case& c : cases) {
        // Switched on again for each case, because the second one turns waiting off.
        display::LetColoursWait(true);
        LOGPALETTE logical{0x300, 20, {}};
        for (int i = 0; i < 20; ++i) logical.palPalEntries[i] = Colour(i, 0, PC_RESERVED);
        const HDC dc = GetDC(window);
        const HPALETTE palette = CreatePalette(&logical);
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
        PALETTEENTRY sources[20];
        for (int i = 0; i < 20; ++i) sources[i] = Colour(i, 90, 0);
        AnimatePalette(palette, 0, 20, sources);
        // Offsetting both the range and the sources by 2 gives entries 2 to 6 the same colours as
        // before. The expected screen is therefore sources[i] for the 20 entries, whichever call
        // wrote them.
        AnimatePalette(palette, 2, 5, sources + 2);  // another range: the first one is written
        c.after(palette, dc);
        // This loop is the first to ask for the system palette after the animation, so it is the
        // reader the colours waited for.
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(
                Same(display::SystemPalette()[static_cast<size_t>(display::FirstFreeEntry + i)],
                     Shown(sources[i])))
                << c.name << ", entry " << i;
        }
        SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteObject(palette);
        ReleaseDC(window, dc);
    }
}

}  // namespace
