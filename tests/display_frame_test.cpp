// The frame the layer hands its backend: the screen, what changed, and the
// visible top-level windows with their places and titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/display_frame.h"
#include "platform/layer.h"
#include "platform/windows/window.h"
#include "tests/window_fixture.h"

using namespace window_fixture;

namespace {

// Checks the description of the screen that the windowing layer builds for its backend: which
// windows it lists, in what order, and what it reports as changed. The first test goes the whole
// way round, calling Drain and then reading the frame the headless backend holds. The others call
// display_frame::Build directly and compare its result. What a frame reports as changed counts
// from the build before it, so each build uses up the marks, and an added or dropped call alters
// what the next one reports. Listed turns a window list into text that a table row can hold, and
// Fill draws the rows whose change is then measured.
class DisplayFrameTest : public window_fixture::WindowTest {};

// The windows a frame lists, bottom first, one line each: the title, the
// place, the drag area's width, the owner's title and '*' for the active one.
std::string Listed(const DisplayFrame& frame)
{
    std::string out;
    for (const FrameWindow& w : frame.windows) {
        out += "[" + w.title + "] " + std::to_string(w.place.left) + "," +
               std::to_string(w.place.top) + " " + std::to_string(w.place.right - w.place.left) +
               "x" + std::to_string(w.place.bottom - w.place.top) + " drag " +
               std::to_string(w.dragArea.right - w.dragArea.left);
        // The owner is given as an id, so its title is looked up among the windows of the same
        // frame. An owner the frame does not list adds nothing to the line.
        for (const FrameWindow& owner : frame.windows) {
            if (w.owner != 0 && owner.id == w.owner) out += " of [" + owner.title + "]";
        }
        out += w.active ? " *\n" : "\n";
    }
    return out;
}

TEST_F(DisplayFrameTest, TheBackendIsHandedTheVisibleTopLevelWindows)
{
    const HWND setup = Popup(10, 20, 100, 50);
    SetWindowText(setup, "Orvane Setup");
    Child(setup, 1, 5, 5, 40, 20);  // part of its window, not one of its own
    const HWND hidden = Popup(200, 100, 30, 30);
    SetWindowText(hidden, "Hidden");
    ShowWindow(hidden, SW_HIDE);
    const HWND dialog = Popup(40, 60, 80, 40, setup);
    SetWindowText(dialog, "Change Password");
    SetActiveWindow(dialog);
    Drain();

    const DisplayFrame& frame = headless::LastFrame();
    EXPECT_EQ(frame.width, Width);
    EXPECT_EQ(frame.height, Height);
    // Both this and the palette check compare addresses: the frame points at the display's own
    // storage and holds no copy of it.
    EXPECT_EQ(frame.pixels, display::Pixels().data());
    EXPECT_EQ(frame.palette, &display::SystemPalette());
    // An assertion, not an expectation, because the lines below index both entries.
    ASSERT_EQ(frame.windows.size(), 2u) << "bottom first, the hidden one left out";
    const FrameWindow& bottom = frame.windows[0];
    const FrameWindow& top = frame.windows[1];
    EXPECT_EQ(bottom.title, "Orvane Setup");
    // A place holds edges, not a size: 10 + 100 gives the right edge 110, and 20 + 50 the bottom
    // edge 70.
    EXPECT_EQ(
        (std::array{bottom.place.left, bottom.place.top, bottom.place.right, bottom.place.bottom}),
        (std::array<int16_t, 4>{10, 20, 110, 70}));
    EXPECT_FALSE(bottom.active);
    EXPECT_EQ(top.title, "Change Password");
    EXPECT_EQ((std::array{top.place.left, top.place.top, top.place.right, top.place.bottom}),
              (std::array<int16_t, 4>{40, 60, 120, 100}));
    EXPECT_TRUE(top.active);

    // A window moved by the program is where the next frame says.
    MoveWindow(dialog, 0, 0, 80, 40, TRUE);
    Drain();
    ASSERT_EQ(headless::LastFrame().windows.size(), 2u);
    EXPECT_EQ(headless::LastFrame().windows[1].place.left, 0);
}

TEST_F(DisplayFrameTest, EachChangeToAWindowReachesTheNextFrame)
{
    constexpr DWORD Captioned = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    // Static because the table's changes are plain function pointers: a lambda that becomes one
    // cannot capture locals.
    static HWND setup, other, owned;
    // The caption is what gives this window a drag area. It is 27 narrower than the window in both
    // sizes tested: 73 of 100, then 103 of 130.
    setup = Popup(10, 20, 100, 50, 0, 0, "Plain", Captioned);
    SetWindowText(setup, "Setup");
    other = Popup(150, 20, 60, 40);
    // The other window keeps its text itself.
    static std::string kept;
    // An empty result leaves the message to its usual handling, which is how the text of `setup`
    // still gets stored. Only the two text messages of `other` are answered here.
    react = [](HWND window, UINT message, WPARAM capacity,
               LPARAM lParam) -> std::optional<LRESULT> {
        if (window != other || (message != WM_SETTEXT && message != WM_GETTEXT)) return {};
        if (message == WM_SETTEXT) {
            kept = static_cast<const char*>(ParamAddress(lParam));
            return TRUE;
        }
        // The capacity counts the terminator, so a long text is cut one byte short of it. This
        // relies on a capacity of at least 1.
        const size_t length = std::min<size_t>(kept.size(), capacity - 1);
        std::memcpy(ParamAddress(lParam), kept.c_str(), length);
        static_cast<char*>(ParamAddress(lParam))[length] = '\0';
        return static_cast<LRESULT>(length);
    };
    SetWindowText(other, "Other");
    ASSERT_EQ(Listed(display_frame::Build()),
              "[Setup] 10,20 100x50 drag 73\n[Other] 150,20 60x40 drag 0 *\n");

    struct Case {
        const char* name;
        void (*change)();
        const char* listed;
    };
    // The rows build on each other: each change starts from the windows the row before left, and
    // its listing shows every window, so a side effect on another one fails too. Rows cannot be
    // reordered or removed alone.
    const Case cases[] = {
        {"a text", [] { SetWindowText(setup, "Setup 2"); },
         "[Setup 2] 10,20 100x50 drag 73\n[Other] 150,20 60x40 drag 0 *\n"},
        {"a text the window keeps", [] { SetWindowText(other, "Kept"); },
         "[Setup 2] 10,20 100x50 drag 73\n[Kept] 150,20 60x40 drag 0 *\n"},
        {"a move", [] { MoveWindow(setup, 0, 5, 100, 50, TRUE); },
         "[Setup 2] 0,5 100x50 drag 73\n[Kept] 150,20 60x40 drag 0 *\n"},
        {"a size, the caption bar with it", [] { MoveWindow(setup, 0, 5, 130, 60, TRUE); },
         "[Setup 2] 0,5 130x60 drag 103\n[Kept] 150,20 60x40 drag 0 *\n"},
        {"a window made, owned",
         [] {
             // A new popup becomes the active window, so the star leaves [Kept] in this row's
             // listing.
             owned = Popup(40, 60, 50, 30, setup);
             SetWindowText(owned, "Owned");
         },
         "[Setup 2] 0,5 130x60 drag 103\n[Kept] 150,20 60x40 drag 0\n"
         "[Owned] 40,60 50x30 drag 0 of [Setup 2] *\n"},
        {"hidden", [] { ShowWindow(other, SW_HIDE); },
         "[Setup 2] 0,5 130x60 drag 103\n[Owned] 40,60 50x30 drag 0 of [Setup 2] *\n"},
        {"shown, on top", [] { ShowWindow(other, SW_SHOWNORMAL); },
         "[Setup 2] 0,5 130x60 drag 103\n[Owned] 40,60 50x30 drag 0 of [Setup 2]\n"
         "[Kept] 150,20 60x40 drag 0 *\n"},
        {"activated, raised with what it owns", [] { SetActiveWindow(setup); },
         "[Kept] 150,20 60x40 drag 0\n[Setup 2] 0,5 130x60 drag 103 *\n"
         "[Owned] 40,60 50x30 drag 0 of [Setup 2]\n"},
        {"none active", [] { SetActiveWindow(0); },
         "[Kept] 150,20 60x40 drag 0\n[Setup 2] 0,5 130x60 drag 103\n"
         "[Owned] 40,60 50x30 drag 0 of [Setup 2]\n"},
        {"destroyed", [] { DestroyWindow(owned); },
         "[Kept] 150,20 60x40 drag 0\n[Setup 2] 0,5 130x60 drag 103\n"},
        {"taken out without a message", [] { window_table::Remove(other); },
         "[Setup 2] 0,5 130x60 drag 103\n"},
        {"a fresh layer",
         [] {
             // Has to stay last: opening the layer again leaves none of the windows the earlier
             // rows worked on.
             platform::Open(headless::Ops(), platform::Screen{Width, Height});
         },
         ""},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Listed(display_frame::Build()), c.listed) << c.name;
    }
}

TEST_F(DisplayFrameTest, AFrameMadeWhileAWindowGoesShowsItWithoutItsText)
{
    static HWND setup, owned;
    setup = Popup(10, 20, 100, 50);
    SetWindowText(setup, "Setup");
    owned = Popup(40, 60, 50, 30, setup);
    // Hidden so that only the owner is listed, which also makes the owner the active window again.
    ShowWindow(owned, SW_HIDE);
    ASSERT_EQ(Listed(display_frame::Build()), "[Setup] 10,20 100x50 drag 0 *\n");
    // The owned window goes first, while its owner is already going: a frame
    // its WM_DESTROY makes (as a message box there would) shows the owner so.
    static std::string during;
    // The listing is only recorded here. The empty result lets the destruction run on, and the
    // text is compared once DestroyWindow has returned.
    react = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == owned && message == WM_DESTROY) during = Listed(display_frame::Build());
        return {};
    };
    DestroyWindow(setup);
    EXPECT_EQ(during, "[] 10,20 100x50 drag 0 *\n");
    EXPECT_EQ(Listed(display_frame::Build()), "");
}

TEST_F(DisplayFrameTest, WhatChangedIsMeasuredFromTheFrameBefore)
{
    const RECT whole{0, 0, Width, Height};
    const RECT none{};
    struct Case {
        const char* name;
        void (*change)();
        RECT changed;
        bool paletteChanged;
    };
    // Order matters here too: the first row needs a screen no frame has been built for, and each
    // "nothing" row shows that the build before it used up the marks.
    const Case cases[] = {
        {"a fresh screen", [] {}, whole, true},
        {"nothing", [] {}, none, false},
        {"the colours", display::MarkPaletteChanged, none, true},
        {"the pixels", display::MarkPixelsChanged, whole, false},
        {"both",
         [] {
             display::MarkPixelsChanged();
             display::MarkPaletteChanged();
         },
         whole, true},
        {"nothing again", [] {}, none, false},
    };
    for (const Case& c : cases) {
        c.change();
        const DisplayFrame& frame = display_frame::Build();
        EXPECT_EQ((std::array{frame.changed.left, frame.changed.top, frame.changed.right,
                              frame.changed.bottom}),
                  (std::array{c.changed.left, c.changed.top, c.changed.right, c.changed.bottom}))
            << c.name;
        EXPECT_EQ(frame.paletteChanged, c.paletteChanged) << c.name;
    }
}

// Fills rows top to bottom - 1 of a 100-pixel-wide window with a system colour.
void Fill(HWND window, int top, int bottom, BYTE entry)
{
    const HDC dc = GetDC(window);
    const RECT rows{0, static_cast<int16_t>(top), 100, static_cast<int16_t>(bottom)};
    // A palette index colour puts the entry's own number into the pixels, which lets the test
    // compare picture bytes with 1, 2 and 4.
    const HBRUSH brush = CreateSolidBrush(PALETTEINDEX(entry));
    FillRect(dc, &rows, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

// Each window's own picture, whatever lies over it on the screen or off it,
// and the rows of it drawn since the frame before.
TEST_F(DisplayFrameTest, EachWindowCarriesItsOwnPictureAndItsDrawnRows)
{
    static HWND below, over;
    below = Popup(10, 10, 100, 60);
    over = Popup(40, 30, 100, 60);  // covers the lower right of `below`
    Fill(below, 0, 60, 1);
    Fill(over, 0, 60, 2);
    const DisplayFrame* frame = &display_frame::Build();
    ASSERT_EQ(frame->windows.size(), 2u);
    // Its picture where the other covers it on the screen: its own colour.
    EXPECT_EQ(frame->windows[0].pixels[50 * 100 + 90], 1) << "the covered corner";
    // The same spot as the corner checked above: `below` sits at 10,10, so its column 90, row 50
    // is column 100, row 60 of the screen. That lies inside `over`, which spans 40 to 140 across
    // and 30 to 90 down.
    EXPECT_EQ(frame->pixels[static_cast<size_t>(60) * Width + 100], 2) << "the screen shows `over`";
    EXPECT_EQ(frame->windows[0].changedBottom - frame->windows[0].changedTop, 60)
        << "all of it in the first frame it is in";

    struct Case {
        const char* name;
        void (*change)();
        // Rows count from the window's own top, with the bottom one past the last row drawn; 0, 0
        // means none.
        std::array<int, 4> rows;  // changed top, bottom of `below`, of `over`
    };
    const Case cases[] = {
        {"nothing drawn", [] {}, {0, 0, 0, 0}},
        {"rows of the lower window, under the other",
         [] { Fill(below, 40, 50, 3); },
         {40, 50, 0, 0}},
        {"the upper one moved off the screen and drawn there",
         [] {
             MoveWindow(over, 300, 180, 100, 60, TRUE);
             Drain();
             // This extra frame takes up whatever the move itself changed. Without it the measured
             // rows could include more than the 30 to 60 filled next.
             display_frame::Build();
             Fill(over, 30, 60, 4);
         },
         {0, 0, 30, 60}},
    };
    for (const Case& c : cases) {
        c.change();
        frame = &display_frame::Build();
        ASSERT_EQ(frame->windows.size(), 2u) << c.name;
        EXPECT_EQ(
            (std::array<int, 4>{frame->windows[0].changedTop, frame->windows[0].changedBottom,
                                frame->windows[1].changedTop, frame->windows[1].changedBottom}),
            c.rows)
            << c.name;
    }
    // Row 59 is the last one filled, as the bottom of 60 is exclusive.
    EXPECT_EQ(frame->windows[1].pixels[59 * 100], 4) << "drawn off the screen, in its picture";
    // Shown again, it is all new to the backend.
    ShowWindow(below, SW_HIDE);
    // A frame has to be built while the window is hidden, so that the frame before the next one
    // lacks it.
    display_frame::Build();
    ShowWindow(below, SW_SHOWNORMAL);
    frame = &display_frame::Build();
    ASSERT_EQ(frame->windows.size(), 2u);
    // Showing a window can change the order, so it is found by its left edge: 10, against 300 for
    // the one moved away.
    const FrameWindow& again =
        frame->windows[0].place.left == 10 ? frame->windows[0] : frame->windows[1];
    EXPECT_EQ(again.changedBottom - again.changedTop, 60);
}

}  // namespace
