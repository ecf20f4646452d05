// The display surface: the scanline header, allocation failure, tiny screens
// and the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/picture.h"
#include "platform/drawing/gdi.h"
#include "platform/system/local_memory.h"
#include "platform/windows/user.h"
#include "platform/windows/window.h"
#include "saver/display_surface.h"
#include "saver/saver_class.h"
#include "test_support.h"

namespace {

using test_support::ScratchFolder;
using test_support::ScreenAt;
using test_support::ShownPicture;
using test_support::StartSaver;

// The screen is 101 x 7, yet biHeight must be 1 because the header covers a single row. The colour
// table is read as 16-bit palette indices, not as RGB values: entries 0 to 234 hold their own
// number and entries 235 to 255 hold 0, in step with a biClrUsed of 235.
TEST(DisplaySurface, ScanlineHeaderDescribesOnePaletteIndexedRow)
{
    ScratchFolder folder;
    StartSaver(folder, 101, 7, "");
    const BITMAPINFO* info = DisplaySurface.scanlineHeader;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biSize, 40u);
    EXPECT_EQ(info->bmiHeader.biWidth, 101);
    EXPECT_EQ(info->bmiHeader.biHeight, 1);
    EXPECT_EQ(info->bmiHeader.biPlanes, 1);
    EXPECT_EQ(info->bmiHeader.biBitCount, 8);
    EXPECT_EQ(info->bmiHeader.biCompression, 0u);
    EXPECT_EQ(info->bmiHeader.biClrUsed, 235u);
    EXPECT_EQ(info->bmiHeader.biClrImportant, 0u);
    for (WORD i = 0; i < 256; ++i) {
        WORD entry;
        std::memcpy(&entry, info->bmiColors + 2 * i, sizeof entry);
        ASSERT_EQ(entry, i < 235 ? i : 0) << "entry " << i;
    }
    // These are the last column and row, not sizes, so 101 x 7 gives 100 and 6.
    EXPECT_EQ(ShownPicture().ImageState.maxX, 100);
    EXPECT_EQ(ShownPicture().ImageState.maxY, 6);
    EndRender();
}

TEST(DisplaySurface, FailedAllocationLeavesTheScreenBlack)
{
    // The rounds let 0, 1, 2 and 3 blocks through before allocation fails. Each must end alike,
    // with one message and no picture, so a start that got only some of its blocks must not go on
    // with them.
    for (int successes = 0; successes < 4; ++successes) {
        // The saver's start on a fresh layer whose blocks run out, every
        // setting at its default.
        ResetProgram();
        headless::Open(48, 32, display::DeviceKind::Palette, 0);
        profile::Bind(profile::Binding::NoFile);
        headless::PlaceCursor(0, 0);
        // The limit is set after the reset and before the window is created, so that it meets the
        // saver's own start. Creating the window must succeed even so; the failure shows only in
        // the message and the null picture.
        local_memory::FailAfter(successes);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(CreateSaverWindow(1, 0, SW_SHOWNORMAL, "/s"));
        headless::RunUntil(0);
        const std::string messages = testing::internal::GetCapturedStderr();
        local_memory::FailAfter(-1);
        EXPECT_EQ(messages, "Could not allocate buffers\n") << successes << " blocks obtained";
        EXPECT_EQ(DisplaySurface.picture, nullptr);
        // Three seconds pass without a picture, and whatever the window handles in that time must
        // leave the screen untouched.
        headless::RunUntil(3000);
        std::vector<uint8_t> screen;
        display::ToRgb(screen);
        EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t b) { return b == 0; }));
        DestroyWindow(SaverWindowHandle);
        EXPECT_EQ(gdi::GetCounts().liveObjects, 0)
            << "the palette is freed at the end all the same";
    }
}

// A saver starts only where the cursor is outside the 30 x 30 corner, so a
// screen under 31 pixels both ways never starts one; each of these is narrow
// or low, and starts.
TEST(DisplaySurface, TinyScreensRunWithoutHarm)
{
    for (auto [width, height] :
         {std::pair<int16_t, int16_t>{1, 40}, {40, 1}, {2, 31}, {31, 2}, {3, 64}, {64, 3}}) {
        // Type 20 and 30 waves are the highest values the hack's command line accepts, and a delay
        // of 0 starts the next image without a hold.
        for (const char* settings :
             {"Type=8\n", "Type=14\n", "Type=20\nWaves=30\n", "Type=6\nDelay=0\n"}) {
            ScratchFolder folder;
            ASSERT_TRUE(StartSaver(folder, width, height, settings));
            const std::vector<uint8_t> screen = ScreenAt(1500);
            // Three bytes a pixel: 1 x 40 gives 120. The cast comes first so that the product is
            // worked out as size_t.
            EXPECT_EQ(screen.size(), static_cast<size_t>(width) * height * 3);
            EndRender();
        }
    }
}

TEST(DisplaySurface, ReleasePaintsBlackAndGivesTheContextBackOnce)
{
    ScratchFolder folder;
    StartSaver(folder, 40, 30, "");
    const std::vector<uint8_t> running = ScreenAt(500);
    // The running screen must show something, or the black one after the release would prove
    // nothing.
    EXPECT_FALSE(std::all_of(running.begin(), running.end(), [](uint8_t b) { return b == 0; }));
    const gdi::Counts before = gdi::GetCounts();
    EndRender();
    const gdi::Counts after = gdi::GetCounts();
    // The release count keeps growing, so only its difference tells what EndRender did, while
    // liveObjects is a current total and must reach 0.
    EXPECT_EQ(after.contextsReleased - before.contextsReleased, 1);
    EXPECT_EQ(after.liveObjects, 0) << "every brush and the palette deleted";
    std::vector<uint8_t> screen;
    ScreenRgb(screen);
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t b) { return b == 0; }));
}

TEST(SaverWindow, RepeatedEraseRestartsWithTheFirstContext)
{
    ScratchFolder folder;
    StartSaver(folder, 40, 30, "");
    ScreenAt(200);
    const int obtained = gdi::GetCounts().contextsObtained;
    const HDC first = DisplaySurface.deviceContext;
    const Picture* picture = &ShownPicture();
    // The number is copied before the message is sent, because the same picture object is read
    // again afterwards and must have moved on by one.
    const uint32_t image = picture->ImageState.imageNumber;
    // SendMessage returns only after the window has handled the message, so the restart can be
    // checked at once.
    SendMessage(DisplaySurface.window, WM_ERASEBKGND, 0, 0);
    EXPECT_EQ(gdi::GetCounts().contextsObtained, obtained) << "no second device context";
    EXPECT_EQ(DisplaySurface.deviceContext, first);
    EXPECT_EQ(&ShownPicture(), picture) << "the same picture";
    EXPECT_EQ(picture->ImageState.imageNumber, image + 1) << "a new image";
    EXPECT_NE(DisplaySurface.timerToken, 0u);
    ScreenAt(400);
    EndRender();
    // Comparing the totals catches both a context that was kept and one that was released twice.
    EXPECT_EQ(gdi::GetCounts().contextsReleased, gdi::GetCounts().contextsObtained)
        << "every context given back, the surface's once";
}

TEST(DisplaySurface, ItsPaletteIsSelectedOverThePreviousOneUntilTheRelease)
{
    ScratchFolder folder;
    StartSaver(folder, 40, 30, "");
    const HDC dc = DisplaySurface.deviceContext;
    // SelectPalette returns the palette it replaces, so putting the previous one back reveals
    // which was selected until now.
    const HPALETTE selected = SelectPalette(dc, DisplaySurface.previousPalette, FALSE);
    EXPECT_EQ(selected, DisplaySurface.palette);
    // The surface's palette goes back in, so that the release starts from the state the surface
    // itself set up.
    SelectPalette(dc, DisplaySurface.palette, FALSE);
    const int live = gdi::GetCounts().liveObjects;
    ReleaseDisplaySurface();
    EXPECT_EQ(gdi::GetCounts().liveObjects, live - 1) << "the palette was deleted";
    EXPECT_EQ(DisplaySurface.palette, HPALETTE{0});
    // EndRender runs here after the surface is already released, so it has to cope with a cleared
    // palette handle.
    EndRender();
}

}  // namespace
