// The frame the layer hands its backend: the screen, what changed, and the
// visible top-level windows with their places and titles.
#include <gtest/gtest.h>

#include "platform/frame_out.h"
#include "tests/window_fixture.h"

namespace {

class DisplayFrameTest : public window_fixture::WindowTest {};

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
    EXPECT_EQ(frame.pixels, display::Pixels().data());
    EXPECT_EQ(frame.palette, &display::SystemPalette());
    ASSERT_EQ(frame.windows.size(), 2u) << "bottom first, the hidden one left out";
    const FrameWindow& bottom = frame.windows[0];
    const FrameWindow& top = frame.windows[1];
    EXPECT_EQ(bottom.title, "Orvane Setup");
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
        const DisplayFrame& frame = frame_out::Build();
        EXPECT_EQ((std::array{frame.changed.left, frame.changed.top, frame.changed.right,
                              frame.changed.bottom}),
                  (std::array{c.changed.left, c.changed.top, c.changed.right, c.changed.bottom}))
            << c.name;
        EXPECT_EQ(frame.paletteChanged, c.paletteChanged) << c.name;
    }
}

}  // namespace
