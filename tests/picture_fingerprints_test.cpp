// Pinned pictures of every pattern type and every palette effect. Each
// fingerprint stands for one whole screen after a few images, so a change in
// the order of any random draw, in a rule or in a rounding shows up here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/drawing/display.h"
#include "platform/driver/headless_driver.h"
#include "test_support.h"

namespace {

using test_support::Fingerprint;
using test_support::ScratchFolder;
using test_support::ScreenAt;
using test_support::StartSaver;

struct PinnedPicture {
    const char* settings;
    uint64_t fingerprint;
};

// 61 x 37 screen, start 4321, the screen at 900 ms with Delay 0 (several
// images, palette renewals by Tweak 0 included).
const PinnedPicture Pinned[] = {
    {"Type=0\n", 0x06e812932b31c9ebull},
    {"Type=1\n", 0x98ae22f49119da2eull},
    {"Type=2\n", 0x9026d923663aa197ull},
    {"Type=3\n", 0x66f8f9bf0b35b724ull},
    {"Type=4\n", 0xd6f39527ef79e306ull},
    {"Type=5\n", 0x09686b45368f051bull},
    {"Type=6\n", 0x7ac748de2620ee5aull},
    {"Type=7\n", 0xd4d570c0d7fc77adull},
    {"Type=8\n", 0x44bf1c4239eda335ull},
    {"Type=9\n", 0xcc196844f416c8abull},
    {"Type=10\n", 0x9b429f6d6865ba93ull},
    {"Type=11\n", 0xa4b76ed560a0565eull},
    {"Type=12\n", 0xf9ce16b6e200a97aull},
    {"Type=13\n", 0xcde4581493e12b98ull},
    {"Type=14\n", 0x37b64934e2e88efdull},
    {"Type=15\n", 0x9230e8cbc7227a40ull},
    {"Type=16\n", 0xa9aca1e06c3c2b56ull},
    {"Type=17\n", 0x08847ff85334d81full},
    {"Type=18\n", 0x44cae5a2a9237fdbull},
    {"Type=19\n", 0x8b818144c250b52aull},
    {"Effect=0\n", 0xf2887b5fbd535f07ull},
    {"Effect=1\n", 0xeb228942133a5a16ull},
    {"Effect=2\n", 0x9b05a1fb0a43f0f6ull},
    {"Effect=3\n", 0x30f5c943319b144eull},
    {"Effect=4\n", 0xf8307ffa8a79fb99ull},
    {"Effect=1\nShifted=0\nRate=100\n", 0xe375064900ab03daull},
    {"Effect=0\nTweak=0\n", 0x46fa671b3c5e3309ull},
};

// With the clock jumping over timer messages that change nothing, and without.
TEST(PictureFingerprints, EveryTypeAndEffectStaysAsPinned)
{
    for (bool jump : {true, false}) {
        for (const PinnedPicture& pinned : Pinned) {
            ScratchFolder folder;
            StartSaver(folder, 61, 37, std::string("Delay=0\nWaves=6\n") + pinned.settings, 4321,
                       display::DeviceKind::Palette, jump);
            const uint64_t fingerprint = Fingerprint(ScreenAt(900));
            EndRender();
            EXPECT_EQ(fingerprint, pinned.fingerprint)
                << pinned.settings << (jump ? "" : " without the jump");
        }
    }
}

// Runs whose images are held, with the clock's jump and without, across the
// wrap of the tick count: the same screen at every moment, scripted input
// stopping the jump included.
TEST(PictureFingerprints, TheClockJumpChangesNoScreenAcrossTheWrap)
{
    const char* settings[] = {"", "Delay=1\n", "Delay=2\nRate=1\nTweak=1\n", "Delay=0\nEffect=0\n"};
    const uint64_t moments[] = {0,    17,   900,  3000,  7294,  7295,
                                7296, 7297, 9000, 31000, 45000, 70000};
    for (const char* lines : settings) {
        std::vector<uint64_t> screens[2];
        for (int jump = 0; jump < 2; ++jump) {
            ScratchFolder folder;
            StartSaver(folder, 40, 36, lines, 4294960000u, display::DeviceKind::Palette, jump != 0);
            for (uint64_t moment : moments) screens[jump].push_back(Fingerprint(ScreenAt(moment)));
            EndRender();
        }
        EXPECT_EQ(screens[1], screens[0]) << lines;
    }
}

// A headless screen lets animated colours wait until something reads them:
// every reader (the system palette, the screen's colours, the last frame)
// sees at every moment what colours written at once show, after thousands of
// palette steps nobody read too.
TEST(PictureFingerprints, ColoursThatWaitReadAsColoursWrittenAtOnce)
{
    struct Read {
        std::vector<uint8_t> screen;
        std::vector<uint8_t> palette;
        std::vector<uint8_t> framePalette;
        bool operator==(const Read&) const = default;
    };
    const auto bytes = [](const std::array<display::Rgb, display::SystemPaletteSize>& colours) {
        std::vector<uint8_t> out;
        for (const display::Rgb& c : colours) out.insert(out.end(), {c.red, c.green, c.blue});
        return out;
    };
    const char* settings[] = {"", "Effect=0\n", "Shifted=0\nRate=100\n", "Delay=0\nTweak=0\n"};
    const uint64_t moments[] = {0, 64, 1000, 30000, 100000};
    for (const char* lines : settings) {
        std::vector<Read> reads[2];
        for (int wait = 0; wait < 2; ++wait) {
            ScratchFolder folder;
            StartSaver(folder, 40, 36, lines, 1000);
            display::LetColoursWait(wait != 0);
            for (size_t i = 0; i < std::size(moments); ++i) {
                RenderUntil(moments[i]);
                // Each reader comes first at some moment: the first one reads
                // colours that waited.
                Read read;
                for (size_t r = 0; r < 3; ++r) {
                    switch ((i + r) % 3) {
                    case 0: ScreenRgb(read.screen); break;
                    case 1: read.palette = bytes(display::SystemPalette()); break;
                    default: read.framePalette = bytes(*headless::LastFrame().palette); break;
                    }
                }
                reads[wait].push_back(std::move(read));
            }
            EndRender();
        }
        EXPECT_TRUE(reads[1] == reads[0]) << lines;
    }
}

}  // namespace
