// The frame step: passes, counts per image, holding, and the start of the
// next image.
#include <gtest/gtest.h>

#include <set>

#include "engine/frame_step.h"
#include "engine/image_profiles.h"
#include "platform/system/tick_count.h"
#include "saver/display_surface.h"
#include "test_support.h"

namespace {

using test_support::ScratchFolder;
using test_support::StartSaver;

// Frame steps from the start of an image to the start of the next, with the
// block sizes seen on the way.
int StepsPerImage(std::set<int>& blockSizes)
{
    const uint32_t image = ImageState.imageNumber;
    int steps = 0;
    while (ImageState.imageNumber == image && DisplaySurface.allocated && steps < 100000) {
        blockSizes.insert(ImageState.blockSize);
        FrameStep();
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
        for (int image = 0; image < 2; ++image) {
            std::set<int> blocks;
            EXPECT_EQ(StepsPerImage(blocks), c.steps) << "height " << c.height;
            EXPECT_EQ(blocks, c.blocks);
            EXPECT_EQ(ImageState.currentRow, 0);
            EXPECT_EQ(ImageState.blockSize, 16);
        }
        EndRender();
    }
}

TEST(FrameStep, HoldsAFinishedImageForTheImageDuration)
{
    ScratchFolder folder;
    StartSaver(folder, 32, 40, "Delay=2\n", 50);
    std::set<int> blocks;
    StepsPerImage(blocks);
    EXPECT_EQ(ImageState.drawStartAt, 50u + 2000u);
    CyclePalette* palette = DisplaySurface.palette;
    for (DWORD now : {50u, 1000u, 2049u}) {
        tick_count::SetVirtual(now);
        FrameStep();
        EXPECT_EQ(ImageState.currentRow, 0) << "holding at " << now;
        EXPECT_EQ(palette->holdWaveTable, 0);
    }
    tick_count::SetVirtual(2050);
    FrameStep();
    EXPECT_EQ(ImageState.currentRow, 16) << "the next image starts painting";
    EXPECT_EQ(palette->holdWaveTable, 1);
    EndRender();
}

TEST(FrameStep, DoesNothingWithoutASurface)
{
    ScratchFolder folder;
    StartSaver(folder, 32, 16, "");
    ReleaseDisplaySurface();
    const uint16_t row = ImageState.currentRow;
    FrameStep();
    EXPECT_EQ(ImageState.currentRow, row);
    EndRender();
}

}  // namespace
