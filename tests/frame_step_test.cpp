// The frame step: passes, counts per image, holding, the start of the next
// image and the moment it says it next has work.
#include <gtest/gtest.h>

#include <set>

#include "engine/frame_step.h"
#include "engine/picture.h"
#include "platform/system/tick_count.h"
#include "platform/windows/user.h"
#include "saver/display_surface.h"
#include "test_support.h"

namespace {

using test_support::ScratchFolder;
using test_support::ShownPicture;
using test_support::StartSaver;

// Frame steps from the start of an image to the start of the next, with the
// block sizes seen on the way.
int StepsPerImage(Picture& picture, std::set<int>& blockSizes)
{
    const uint32_t image = picture.ImageState.imageNumber;
    const DWORD now = GetTickCount();
    int steps = 0;
    while (picture.ImageState.imageNumber == image && steps < 100000) {
        blockSizes.insert(picture.ImageState.blockSize);
        EXPECT_EQ(FrameStep(picture, now), now) << "painting: the next step is due at once";
        EXPECT_TRUE(picture.step.rowComposed);
        ++steps;
    }
    return steps;
}

struct CountCase {
    int16_t height;
    display::DeviceKind device;
    int steps;
    std::set<int> blocks;
};

TEST(FrameStep, StepsPerImageFollowThePasses)
{
    const CountCase cases[] = {
        {480, display::DeviceKind::Palette, 30 + 60 + 480, {16, 8, 1}},
        {100, display::DeviceKind::Palette, 7 + 13 + 100, {16, 8, 1}},
        {480, display::DeviceKind::LowColour, 30 + 60 + 240, {16, 8, 2}},
        {1, display::DeviceKind::Palette, 3, {16, 8, 1}},
    };
    for (const CountCase& c : cases) {
        ScratchFolder folder;
        StartSaver(folder, 64, c.height, "Delay=0\n", 10, c.device);
        Picture& picture = ShownPicture();
        for (int image = 0; image < 2; ++image) {
            std::set<int> blocks;
            EXPECT_EQ(StepsPerImage(picture, blocks), c.steps) << "height " << c.height;
            EXPECT_EQ(blocks, c.blocks);
            EXPECT_EQ(picture.ImageState.currentRow, 0);
            EXPECT_EQ(picture.ImageState.blockSize, 16);
        }
        EndRender();
    }
}

TEST(FrameStep, HoldsAFinishedImageForTheImageDuration)
{
    ScratchFolder folder;
    StartSaver(folder, 32, 40, "Delay=2\n", 50);
    Picture& picture = ShownPicture();
    std::set<int> blocks;
    StepsPerImage(picture, blocks);
    EXPECT_EQ(picture.ImageState.drawStartAt, 50u + 2000u);
    for (DWORD now : {50u, 1000u, 2049u}) {
        FrameStep(picture, now);
        EXPECT_EQ(picture.ImageState.currentRow, 0) << "holding at " << now;
        EXPECT_EQ(picture.palette.holdWaveTable, 0);
        EXPECT_FALSE(picture.step.rowComposed);
    }
    FrameStep(picture, 2050);
    EXPECT_EQ(picture.ImageState.currentRow, 16) << "the next image starts painting";
    EXPECT_EQ(picture.palette.holdWaveTable, 1);
    EXPECT_TRUE(picture.step.rowComposed);
    EndRender();
}

// While an image is held the step names the next palette tick (the first
// moment past nextTickAt) or the end of the hold, whichever comes first; the
// times compare as plain unsigned numbers, as the step's own tests do.
TEST(FrameStep, SaysWhenItNextHasWork)
{
    struct Case {
        uint32_t drawStartAt;
        uint32_t nextTickAt;  // as left by the step at `now` (a tick due sets it now + 62)
        DWORD now;
        DWORD next;
    };
    const Case cases[] = {
        {9000, 1100, 1000, 1101},         // the palette's tick comes first
        {1050, 1100, 1000, 1050},         // the hold ends first
        {1101, 1100, 1100, 1101},         // both at once
        {9000, 900, 1000, 1063},          // a tick runs now; the next passes now + 62
        {9000, 0xFFFFFFFFu, 1000, 9000},  // no tick ever passes the largest count
        {0xFFFFFFF0u, 0xFFFFFFE0u, 0xFFFFFFD0u, 0xFFFFFFE1u},
        {0xFFFFFFF0u, 0xFFFFFFC0u, 0xFFFFFFD0u,
         0xFFFFFFD0u},  // the tick's deadline wraps: due at once
    };
    ScratchFolder folder;
    StartSaver(folder, 32, 40, "Delay=2\nRate=39\n", 50);
    Picture& picture = ShownPicture();
    std::set<int> blocks;
    StepsPerImage(picture, blocks);
    for (const Case& c : cases) {
        picture.ImageState.drawStartAt = c.drawStartAt;
        picture.palette.nextTickAt = c.nextTickAt;
        EXPECT_EQ(FrameStep(picture, c.now), c.next) << "at " << c.now;
        EXPECT_FALSE(picture.step.rowComposed);
    }
    EndRender();
}

TEST(FrameStep, ATimerWithoutAPictureDoesNothing)
{
    ScratchFolder folder;
    StartSaver(folder, 32, 16, "");
    const HWND window = DisplaySurface.window;
    ReleaseDisplaySurface();
    EXPECT_EQ(SendMessage(window, WM_TIMER, 0, 0), 0);
    EXPECT_EQ(DisplaySurface.picture, nullptr);
    EndRender();
}

}  // namespace
