// The picture as one record: made twice from the same settings it shows the
// same screens, whether the two runs follow each other or live side by side.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/frame_step.h"
#include "engine/picture.h"
#include "test_support.h"

namespace {

using test_support::Fingerprint;
using test_support::ScratchFolder;
using test_support::ScreenAt;
using test_support::StartSaver;

// The first entry also serves as the unrelated run placed between two equal ones.
const char* const Settings[] = {"Delay=0\nType=20\nWaves=9\n",
                                "Delay=0\nEffect=0\nTweak=0\nType=8\n",
                                "Delay=1\nEffect=1\nRate=100\nType=16\n"};

// One complete run from start to EndRender in a folder of its own, reduced to a fingerprint at
// each moment. The moments must rise, since the run only moves forward.
std::vector<uint64_t> Screens(const std::string& settings)
{
    ScratchFolder folder;
    StartSaver(folder, 45, 33, settings, 777);
    std::vector<uint64_t> screens;
    for (uint64_t moment : {0, 40, 333, 1200, 2500})
        screens.push_back(Fingerprint(ScreenAt(moment)));
    EndRender();
    return screens;
}

// State that survives EndRender, such as a table or a random position, would make the second run
// differ from the first.
TEST(Picture, TheSameSettingsTwiceInOneProcessGiveTheSameScreens)
{
    for (const char* settings : Settings) {
        const std::vector<uint64_t> first = Screens(settings);
        Screens(Settings[0]);  // another run between them
        EXPECT_EQ(Screens(settings), first) << settings;
    }
}

// What a step handed out, as bytes.
std::vector<uint8_t> StepOutput(const Picture& picture)
{
    // Holds the animated colours if the step has them, then the row if one was composed. A step
    // with neither gives an empty vector, so equal output also means that both pictures did
    // nothing at the same tick.
    std::vector<uint8_t> bytes;
    const FrameOutput& step = picture.step;
    if (step.animatedEntries != nullptr) {
        const auto* entries = reinterpret_cast<const uint8_t*>(step.animatedEntries);
        bytes.assign(entries, entries + CycleEntryCount * sizeof(PALETTEENTRY));
    }
    if (step.rowComposed) {
        bytes.push_back(static_cast<uint8_t>(step.row));
        bytes.push_back(static_cast<uint8_t>(step.blockSize));
        bytes.insert(bytes.end(), picture.ImageState.scanline,
                     picture.ImageState.scanline + picture.ImageState.maxX);
    }
    return bytes;
}

// The two pictures are stepped in turn, so any state they shared would be advanced twice per tick
// and soon drive their outputs apart.
TEST(Picture, TwoPicturesOfTheSameSettingsStepInStepSideBySide)
{
    SaverSettingsRecord settings{};
    settings.Waves = 5;
    settings.Rate = 90;
    settings.Type = 20;
    settings.Delay = 0;
    settings.Tweak = 1;
    settings.Effect = 4;
    settings.Shifted = 1;
    const PictureScreen screen{37, 29, false, true};
    std::unique_ptr<Picture> a = MakePicture(settings, screen, 123456);
    std::unique_ptr<Picture> b = MakePicture(settings, screen, 123456);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Covers ticks 123457 to 126456. The loop after the reset goes on at 126457, so the remaining
    // picture sees no gap.
    for (DWORD now = 123457; now < 123457 + 3000; ++now) {
        const DWORD nextA = FrameStep(*a, now);
        const DWORD nextB = FrameStep(*b, now);
        ASSERT_EQ(nextA, nextB) << "at " << now;
        ASSERT_EQ(StepOutput(*a), StepOutput(*b)) << "at " << now;
    }
    EXPECT_GT(a->ImageState.imageNumber, 3u) << "several images, palette renewals among them";
    a.reset();  // dropping one leaves the other whole
    for (DWORD now = 126457; now < 126500; ++now) FrameStep(*b, now);
}

// A zero or negative extent in either direction must give a null pointer instead of a picture.
TEST(Picture, AScreenWithoutAreaMakesNone)
{
    const SaverSettingsRecord settings{};
    for (PictureScreen screen :
         {PictureScreen{0, 10}, PictureScreen{10, 0}, PictureScreen{-3, 5}}) {
        EXPECT_EQ(MakePicture(settings, screen, 0), nullptr);
    }
}

}  // namespace
