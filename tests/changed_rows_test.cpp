// The display composes again only the rows that drawing changed, and tells
// the backend which rows those were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/window_fixture.h"

namespace {

using window_fixture::WindowTest;

// Checks the display's record of changed rows against what drawing into windows really touches.
// The helpers draw through a window's device context, in window coordinates, while the expected
// bands are in screen rows. Each test notes PixelVersion, draws, then asks ChangedRows what has
// changed since that version. The first test also compares the picture composed from the changed
// rows with one composed whole, so a band that is too small shows up as differing pixels.
class ChangedRowsTest : public WindowTest {
protected:
    static void Fill(HWND window, int left, int top, int right, int bottom, WORD paletteIndex)
    {
        const HDC dc = GetDC(window);
        const HBRUSH brush = CreateSolidBrush(PALETTEINDEX(paletteIndex));
        const RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
    }
    // Rows of an 8-bit DIB drawn at the window's origin.
    static void Rows(HWND window, int top, int count, BYTE value)
    {
        // BITMAPINFO declares room for a single colour, so this struct puts a full table of 256
        // right behind the header.
        struct {
            BITMAPINFOHEADER header;
            BYTE colours[256 * 4];  // blue, green, red, unused
        } info{};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = 8;
        // With a negative height the first row in the buffer is the top one, so the rows land from
        // top downwards.
        info.header.biHeight = -count;  // top-down
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        info.header.biCompression = BI_RGB;
        for (int i = 0; i < 256; ++i) info.colours[4 * i + 2] = 255;  // red
        // Rows of a DIB are padded to four bytes; at 8 pixels of one byte each they need no
        // padding, so 8 * count bytes are enough.
        const std::vector<BYTE> bits(static_cast<size_t>(8 * count), value);
        const HDC dc = GetDC(window);
        SetDIBitsToDevice(dc, 0, top, 8, count, 0, 0, 0, static_cast<UINT>(count), bits.data(),
                          reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
        ReleaseDC(window, dc);
    }
};

constexpr WORD Red = 1, Green = 2, Blue = 4;

TEST_F(ChangedRowsTest, DrawingNamesItsRowsAndComposesThemAsAWholeComposeWould)
{
    // A screen-wide window, a smaller one above it from row 40 and one that
    // sticks out above the screen.
    const HWND back = Popup(0, 0, Width, Height);
    const HWND front = Popup(30, 40, 100, 50);
    const HWND above = Popup(200, -20, 50, 60);
    Fill(back, 0, 0, Width, Height, Red);
    Fill(front, 0, 0, 100, 50, Green);
    Fill(above, 0, 0, 50, 60, Green);
    Drain();
    // Composing here settles the setup's fills, so the cases start from an up-to-date picture.
    display::Pixels();  // composed

    struct Case {
        const char* what;
        std::function<void()> draw;
        display::RowBand rows;
    };
    // A band includes its top row and excludes its bottom one. Rows 2 to 4 of the front window,
    // which sits at row 40, become {42, 44}. Rows 0 to 25 of the window at -20 become -20 to 5,
    // cut to {0, 5}. The cases build on each other's drawing, so their order matters.
    const Case cases[] = {
        {"nothing drawn", [] {}, {0, 0}},
        {"a fill in the back window", [&] { Fill(back, 10, 5, 60, 12, Blue); }, {5, 12}},
        {"a fill under the front window", [&] { Fill(back, 0, 35, Width, 45, Blue); }, {35, 45}},
        {"a fill in the front window, at its place",
         [&] { Fill(front, 0, 2, 10, 4, Red); },
         {42, 44}},
        {"two fills far apart",
         [&] {
             // One band covers both fills and the rows between: row 1 at the top, and row 49 + 40
             // = 89 at the bottom, which gives {1, 90}.
             Fill(back, 0, 1, 5, 2, Blue);
             Fill(front, 0, 49, 5, 50, Red);
         },
         {1, 90}},
        {"DIB rows", [&] { Rows(back, 100, 3, 9); }, {100, 103}},
        {"a window partly above the screen", [&] { Fill(above, 0, 0, 50, 25, Blue); }, {0, 5}},
        {"a fill wholly above the screen", [&] { Fill(above, 0, 0, 50, 10, Red); }, {0, 0}},
        {"a moved window: every row",
         [&] { MoveWindow(front, 31, 40, 100, 50, FALSE); },
         {0, Height}},
    };
    for (const Case& c : cases) {
        const uint64_t before = display::PixelVersion();
        c.draw();
        const display::RowBand rows = display::ChangedRows(before);
        EXPECT_EQ(rows.top, c.rows.top) << c.what;
        EXPECT_EQ(rows.bottom, c.rows.bottom) << c.what;
        const std::vector<BYTE> composed = display::Pixels();
        // The picture above was composed after the band was read; this one starts from nothing,
        // and the two must match byte for byte.
        display::MarkSurfaceChanged();  // the whole screen composed afresh
        EXPECT_TRUE(display::Pixels() == composed) << c.what << ": not what a whole compose gives";
        EXPECT_EQ(display::ChangedRows(display::PixelVersion()).bottom, 0) << c.what;
    }
    // The front window stays above what was drawn under it.
    EXPECT_EQ(display::Pixels()[static_cast<size_t>(42) * Width + 40], Red);
    // Row 36 lies above the front window's top at 40, so the blue fill of rows 35 to 45 shows
    // there. At row 42 the same fill is hidden by the front window's red.
    EXPECT_EQ(display::Pixels()[static_cast<size_t>(36) * Width + 40], Blue);
}

TEST_F(ChangedRowsTest, RowsChangedSinceAnOlderVersionAddUp)
{
    const HWND window = Popup(0, 0, Width, Height);
    Drain();
    const uint64_t start = display::PixelVersion();
    Fill(window, 0, 10, 5, 20, Blue);
    // Taken between the two fills, so it must report just the second, while the older version
    // reports 10 to 160, both fills joined.
    const uint64_t middle = display::PixelVersion();
    Fill(window, 0, 150, 5, 160, Blue);
    EXPECT_EQ(display::ChangedRows(start).top, 10);
    EXPECT_EQ(display::ChangedRows(start).bottom, 160);
    EXPECT_EQ(display::ChangedRows(middle).top, 150);
    display::MarkPixelsChanged();  // a direct write into the screen counts as all of it
    EXPECT_EQ(display::ChangedRows(middle).top, 0);
    EXPECT_EQ(display::ChangedRows(middle).bottom, Height);
}

}  // namespace
