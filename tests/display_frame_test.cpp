// The frame the layer hands its backend: the screen, what changed, and the
// visible top-level windows with their places and titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/frame_out.h"
#include "platform/windows/window.h"
#include "tests/window_fixture.h"

using namespace window_fixture;

namespace {

// Checks the frame from two sides: what the headless backend was last handed after Drain, and what
// frame_out::Build returns when a test calls it directly. Listed flattens a frame's windows to
// text, so one string comparison covers stacking, places, titles, ownership and activation
// together. The tables of cases run in order on shared state, each row starting from the windows
// or change marks the row before left behind. Where a window has to answer or observe messages
// itself, the test installs a handler in the fixture's react hook.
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
        // Owners are matched by id within the same frame, so an owner that is not listed adds no
        // "of [...]" part. The zero test keeps unowned windows out of the match.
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
    // The last argument makes setup the owner. Unlike the child above, an owned popup is still a
    // top-level window and gets its own entry.
    const HWND dialog = Popup(40, 60, 80, 40, setup);
    SetWindowText(dialog, "Change Password");
    SetActiveWindow(dialog);
    Drain();

    const DisplayFrame& frame = headless::LastFrame();
    EXPECT_EQ(frame.width, Width);
    EXPECT_EQ(frame.height, Height);
    // Pixels and palette are compared by address: the frame points at the display's own buffers,
    // so its contents follow whatever is drawn there later.
    EXPECT_EQ(frame.pixels, display::Pixels().data());
    EXPECT_EQ(frame.palette, &display::SystemPalette());
    // This has to be an ASSERT, because the two references below index the list.
    ASSERT_EQ(frame.windows.size(), 2u) << "bottom first, the hidden one left out";
    const FrameWindow& bottom = frame.windows[0];
    const FrameWindow& top = frame.windows[1];
    EXPECT_EQ(bottom.title, "Orvane Setup");
    // Popup takes a position and a size, while a place holds edges: 10 + 100 gives right 110, and
    // 20 + 50 gives bottom 70.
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
    // The dialog is still at index 1, since moving it does not change the stacking order.
    EXPECT_EQ(headless::LastFrame().windows[1].place.left, 0);
}

TEST_F(DisplayFrameTest, EachChangeToAWindowReachesTheNextFrame)
{
    constexpr DWORD Captioned = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    // Static because the table holds plain function pointers: only a lambda without captures
    // converts to one, and such a lambda can still use static locals.
    static HWND setup, other, owned;
    setup = Popup(10, 20, 100, 50, 0, 0, "Plain", Captioned);
    SetWindowText(setup, "Setup");
    other = Popup(150, 20, 60, 40);
    // The other window keeps its text itself.
    static std::string kept;
    // Installed before the SetWindowText below, so that "Other" already lands in kept. The empty
    // result for other windows and messages means the hook has no answer of its own for them.
    react = [](HWND window, UINT message, WPARAM capacity,
               LPARAM lParam) -> std::optional<LRESULT> {
        if (window != other || (message != WM_SETTEXT && message != WM_GETTEXT)) return {};
        if (message == WM_SETTEXT) {
            kept = static_cast<const char*>(ParamAddress(lParam));
            return TRUE;
        }
        // The capacity counts the terminating zero: with "Other" and a capacity of 4, three
        // characters are copied, the zero goes at index 3 and 3 is returned.
        const size_t length = std::min<size_t>(kept.size(), capacity - 1);
        std::memcpy(ParamAddress(lParam), kept.c_str(), length);
        static_cast<char*>(ParamAddress(lParam))[length] = '\0';
        return static_cast<LRESULT>(length);
    };
    SetWindowText(other, "Other");
    // The baseline the first row changes. The captioned window's drag area is 27 narrower than the
    // window (100 gives 73, and 130 gives 103 further down), while a popup without a caption has
    // 0. The window made last is the active one.
    ASSERT_EQ(Listed(frame_out::Build()),
              "[Setup] 10,20 100x50 drag 73\n[Other] 150,20 60x40 drag 0 *\n");

    struct Case {
        const char* name;
        void (*change)();
        const char* listed;
    };
    // Rows build on each other: "Setup 2" from the first row stays in the later titles, so moving
    // or removing a row alters what the following ones must expect. Activating setup lifts its
    // owned window too, which keeps Owned above its owner, yet the active mark goes to setup
    // alone.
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
             // Making the window also activates it, so the '*' moves here from the other window.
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
        {"a fresh layer", window_table::Reset, ""},
    };
    for (const Case& c : cases) {
        c.change();
        // Building after each change, with no messages pumped in between, shows that the change is
        // visible to the very next frame.
        EXPECT_EQ(Listed(frame_out::Build()), c.listed) << c.name;
    }
}

TEST_F(DisplayFrameTest, AFrameMadeWhileAWindowGoesShowsItWithoutItsText)
{
    static HWND setup, owned;
    setup = Popup(10, 20, 100, 50);
    SetWindowText(setup, "Setup");
    owned = Popup(40, 60, 50, 30, setup);
    // Hidden, so that the frame made during the destruction lists nothing but the owner, which is
    // active again.
    ShowWindow(owned, SW_HIDE);
    ASSERT_EQ(Listed(frame_out::Build()), "[Setup] 10,20 100x50 drag 0 *\n");
    // The owned window goes first, while its owner is already going: a frame
    // its WM_DESTROY makes (as a message box there would) shows the owner so.
    static std::string during;
    // Builds a frame from inside the owned window's WM_DESTROY, then returns no answer of its own
    // to the message.
    react = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == owned && message == WM_DESTROY) during = Listed(frame_out::Build());
        return {};
    };
    DestroyWindow(setup);
    // The owner still has its place and its active mark but no title. Had the handler not run,
    // during would be an empty string and this would fail.
    EXPECT_EQ(during, "[] 10,20 100x50 drag 0 *\n");
    EXPECT_EQ(Listed(frame_out::Build()), "");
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
    // Building a frame uses up the marks: the second row expects nothing changed straight after a
    // full first frame. A palette change alone leaves the rectangle empty and is reported by its
    // flag, while marked pixels report the whole screen.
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
        // One build per row; a second would measure from the first and find nothing changed.
        const DisplayFrame& frame = frame_out::Build();
        EXPECT_EQ((std::array{frame.changed.left, frame.changed.top, frame.changed.right,
                              frame.changed.bottom}),
                  (std::array{c.changed.left, c.changed.top, c.changed.right, c.changed.bottom}))
            << c.name;
        EXPECT_EQ(frame.paletteChanged, c.paletteChanged) << c.name;
    }
}

}  // namespace
