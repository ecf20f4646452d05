// orvane-render recording a span: the GIF's frames against the stills of the
// same moments, the YUV4MPEG2 stream's layout and colours, a video tool
// reading it, the answers to bad arguments, the progress bar, and the help.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using test_support::ReadFile;
using test_support::ScratchFolder;

// What one shell run left behind. A status of -1 stands for a shell that did not exit normally, so
// it matches none of the 0, 1 and 2 that the tests expect.
struct Outcome {
    int status;
    std::string out;
    std::string errors;
};

// Runs a shell command in `folder`, its standard output and error captured.
Outcome Shell(const std::string& folder, const std::string& command)
{
    // The captured output goes to a scratch folder of its own, so that Listing(folder) sees just
    // what the tool wrote there.
    const ScratchFolder scratch;
    const std::string out = scratch.File("stdout"), errors = scratch.File("stderr");
    // The braces put every word of the command under one pair of redirections, and keep a `trap`
    // or `ulimit` in the same shell as the tool that follows it. A redirection inside the command,
    // such as `> /dev/full`, still wins over the outer one. The paths stand in single quotes, so
    // they must not hold one.
    const std::string whole =
        "cd '" + folder + "' && { " + command + " ; } > '" + out + "' 2> '" + errors + "'";
    const int status = std::system(whole.c_str());
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(errors)};
}

// The tool with the arguments, after `before` (shell words).
Outcome Tool(const std::string& folder, const std::string& arguments,
             const std::string& before = "")
{
    // `before` runs ahead of the tool inside the same braces. `arguments` is left unquoted, so the
    // shell splits it and obeys redirections in it.
    return Shell(folder, before + " '" ORVANE_RENDER_TOOL "' " + arguments);
}

// A last line without a newline counts too: "a\nb" gives 2, "a\n" gives 1, and an empty text 0. A
// carriage return ends no line, so a redrawn bar adds nothing.
size_t LineCount(const std::string& text)
{
    std::istringstream stream(text);
    size_t lines = 0;
    for (std::string line; std::getline(stream, line);) ++lines;
    return lines;
}

// The names directly in the folder, subfolders included but not entered. They are sorted because a
// directory iterator promises no order, and the callers compare whole lists.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The RGB bytes of a binary PPM written by the tool.
std::string PpmPixels(const std::string& path, int width, int height)
{
    // The header must match byte for byte, since it decides where the pixels start. A mismatch is
    // recorded and the test goes on; a file no longer than the header yields an empty string,
    // which then differs from any real frame.
    const std::string ppm = ReadFile(path);
    const std::string header =
        "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    EXPECT_EQ(ppm.substr(0, header.size()), header) << path;
    return ppm.size() > header.size() ? ppm.substr(header.size()) : std::string();
}

// ---- The GIF, as a player shows it ------------------------------------------------

struct ShownFrame {
    std::string rgb;  // the whole screen once the frame is drawn
    int delay;        // centiseconds
    bool whole;       // the frame covers the whole screen
};

// A GIF replayed into full screens, so that its frames compare directly with stills although the
// file may store just the changed pixels.
struct Animation {
    int width = 0, height = 0;
    bool loops = false;
    std::vector<ShownFrame> frames;
};

// Draws each stored image over one lasting canvas and keeps a copy of the canvas after each. A
// file that can't be opened fails the test and gives an animation without frames, which the caller
// has to check.
Animation Play(const std::string& path)
{
    Animation animation;
    const std::string bytes = ReadFile(path);
    // The length is given because the text holds zero bytes that would end a C string early: 11
    // letters and 5 bytes make 16. The bytes are a block of length 3, the id 1, a loop count of 0,
    // which means forever, and the block's end.
    animation.loops =
        bytes.find(std::string("NETSCAPE2.0\x03\x01\x00\x00\x00", 16)) != std::string::npos;
    int status = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &status);
    if (gif == nullptr) {
        ADD_FAILURE() << path << ": " << GifErrorString(status);
        return animation;
    }
    if (DGifSlurp(gif) != GIF_OK) ADD_FAILURE() << path << ": " << GifErrorString(gif->Error);
    animation.width = gif->SWidth;
    animation.height = gif->SHeight;
    // Never cleared between frames: what an image leaves out or marks transparent keeps showing
    // the picture before it.
    std::string canvas(static_cast<size_t>(gif->SWidth) * gif->SHeight * 3, '\0');
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        // Index 0 is a real colour, so the zeroed block would make it transparent.
        // NO_TRANSPARENT_COLOR is -1, which no raster byte can equal, and it stays if the image
        // has no control extension.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        // The replay relies on this: with another disposal mode a player would change the canvas
        // before the next frame, and the copies here would no longer be what it shows.
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        // An image's own colour table takes precedence over the one for the whole file.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        EXPECT_NE(map, nullptr);
        if (map == nullptr) break;
        const GifImageDesc& rect = image.ImageDesc;
        for (int y = 0; y < rect.Height; ++y) {
            for (int x = 0; x < rect.Width; ++x) {
                const int entry = image.RasterBits[y * rect.Width + x];
                if (entry == control.TransparentColor) continue;
                const GifColorType colour = map->Colors[entry];
                // The raster is indexed by the image's width but the canvas by the screen's. On a
                // screen 37 wide, pixel x 3, y 1 of an image at left 5, top 2 lands at ((2 + 1) *
                // 37 + 5 + 3) * 3 = 357.
                const size_t at =
                    (static_cast<size_t>(rect.Top + y) * gif->SWidth + rect.Left + x) * 3;
                canvas[at] = static_cast<char>(colour.Red);
                canvas[at + 1] = static_cast<char>(colour.Green);
                canvas[at + 2] = static_cast<char>(colour.Blue);
            }
        }
        animation.frames.push_back(
            {canvas, control.DelayTime, rect.Width == gif->SWidth && rect.Height == gif->SHeight});
    }
    DGifCloseFile(gif, &status);
    return animation;
}

// One recording to check. `from` and `to` are milliseconds; the settings go below the section
// heading in control.ini, each line with its own newline.
struct GifCase {
    const char* name;
    int width, height;
    const char* arguments;  // more of them
    const char* settings;   // lines of the settings file
    uint32_t from, to;
    int fps;
    bool someFramesPartial;  // a frame stores less than the whole screen
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the struct's
// bytes.
void PrintTo(const GifCase& c, std::ostream* out) { *out << c.name; }

class GifRecordings : public ::testing::TestWithParam<GifCase> {};

// Records a span, replays it, works back from the delays to the moment each frame was sampled at,
// then renders stills of those moments and compares them byte for byte. Finally it records again,
// to see the same bytes come out and no extra file stay.
TEST_P(GifRecordings, ShowWhatTheStillsShowInStepWithTheClock)
{
    const GifCase& c = GetParam();
    ScratchFolder folder;
    folder.Write("control.ini", std::string("[Screen Saver.Orvane]\n") + c.settings);
    // The recording and the stills share this string, so that nothing but the time options can
    // make their pictures differ.
    const std::string screen = "--size " + std::to_string(c.width) + "x" +
                               std::to_string(c.height) + " --cursor 0,0 --ini control.ini " +
                               c.arguments;
    const std::string record = screen + " --record r.gif --from " + std::to_string(c.from) +
                               " --to " + std::to_string(c.to) + " --fps " + std::to_string(c.fps);
    const Outcome run = Tool(folder.Path(), record);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Before the file, a word of what it may come to, and nothing else.
    EXPECT_EQ(run.errors.rfind("orvane-render: writing 'r.gif': up to about ", 0), 0u)
        << run.errors;
    EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
    const Animation gif = Play(folder.File("r.gif"));
    ASSERT_FALSE(gif.frames.empty());
    EXPECT_EQ(gif.width, c.width);
    EXPECT_EQ(gif.height, c.height);
    EXPECT_TRUE(gif.loops);

    // Each frame starts at a sampled moment, which its rounded start names
    // within 5 ms (the samples lie at least 20 ms apart), or holds the picture
    // before it on for longer than one delay can say.
    std::vector<uint64_t> moments;  // one a frame
    std::string at;
    int64_t centiseconds = 0;
    for (size_t i = 0; i < gif.frames.size(); ++i) {
        // 65535 is the largest delay a GIF's 16 bits can hold. A picture kept for 700000 ms needs
        // 70000 centiseconds, so it takes one frame of 65535 and a second, identical one of 4465.
        const bool holding = i > 0 && gif.frames[i - 1].delay == 65535;
        // Taken before this frame's own delay is added, so it is the frame's start and not its
        // end.
        const int64_t estimate = c.from + centiseconds * 10;
        centiseconds += gif.frames[i].delay;
        // Players show shorter delays as 10 centiseconds.
        EXPECT_TRUE(gif.frames.size() == 1 || gif.frames[i].delay >= 2) << "frame " << i;
        if (holding) {
            EXPECT_TRUE(gif.frames[i].rgb == gif.frames[i - 1].rgb) << "frame " << i;
            // The held frame repeats the moment of the one before, which keeps `moments` in step
            // with the frames. It is not added to `at`, as that still is already asked for.
            moments.push_back(moments.back());
            continue;
        }
        uint64_t nearest = c.from;
        // Walks the sampled moments from the start of the span and keeps the closest to the
        // estimate. At 7 frames a second from 1000, k = 1 gives 1142, which a start rounded to
        // 1140 still picks out. The walk stops over 1000 ms past the estimate; that is enough down
        // to one frame a second, the slowest rate among the cases.
        for (uint64_t k = 0;; ++k) {
            const uint64_t moment = c.from + k * 1000 / c.fps;
            if (std::llabs(static_cast<int64_t>(moment) - estimate) <
                std::llabs(static_cast<int64_t>(nearest) - estimate)) {
                nearest = moment;
            }
            if (static_cast<int64_t>(moment) > estimate + 1000) break;
        }
        EXPECT_LE(std::llabs(static_cast<int64_t>(nearest) - estimate), 5) << "frame " << i;
        // Strictly later, so that no two frames claim the same sample.
        EXPECT_TRUE(moments.empty() || nearest > moments.back()) << "frame " << i;
        // A frame is there because the picture changed.
        if (i > 0) {
            EXPECT_FALSE(gif.frames[i].rgb == gif.frames[i - 1].rgb) << "frame " << i;
        }
        moments.push_back(nearest);
        at += (at.empty() ? "" : ",") + std::to_string(nearest);
    }
    // The delays must add up to the span within one centisecond. A span of 1054 ms may come out as
    // 105 centiseconds, 4 ms short; an empty span allows a delay of 0 or 1, which is why a lone
    // frame is excused from the minimum above.
    EXPECT_LE(std::llabs(centiseconds * 10 - static_cast<int64_t>(c.to - c.from)), 10);

    // One run renders all the stills, each to a file named after its moment.
    ASSERT_EQ(Tool(folder.Path(), screen + " --format ppm --at " + at).status, 0);
    bool partial = false;
    for (size_t i = 0; i < gif.frames.size(); ++i) {
        const std::string still = PpmPixels(
            folder.File("frame-" + std::to_string(moments[i]) + ".ppm"), c.width, c.height);
        EXPECT_TRUE(gif.frames[i].rgb == still) << "frame " << i << " at " << moments[i];
        partial = partial || !gif.frames[i].whole;
    }
    // Nothing lies under the first frame, so it has to cover the screen.
    EXPECT_TRUE(gif.frames[0].whole);
    // This works one way: a case with the flag set must have a partial frame, while the others may
    // have some.
    EXPECT_TRUE(partial || !c.someFramesPartial);

    const std::string first = ReadFile(folder.File("r.gif"));
    // The same command, over the file already there.
    ASSERT_EQ(Tool(folder.Path(), record).status, 0);
    EXPECT_TRUE(ReadFile(folder.File("r.gif")) == first) << "the same arguments, other bytes";
    // One still for each distinct moment, held frames counting once through the set, plus
    // control.ini and r.gif.
    EXPECT_EQ(Listing(folder.Path()).size(),
              std::set<uint64_t>(moments.begin(), moments.end()).size() + 2)
        << "a temporary file is left";
}

// The wrap case starts 296 short of 2^32, so a 32-bit count from there wraps inside its span of
// 250 to 1250. At the odd rate 1000 / 7 is not whole, which tests the rounding of the moments. The
// names become parts of test names, so they must be letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Spans, GifRecordings,
    ::testing::Values(
        GifCase{"FirstPassesAndPalette", 37, 21, "", "", 0, 700, 30, false},
        GifCase{"AcrossTheTickWrap", 64, 40, "--start 4294967000", "", 250, 1250, 50, false},
        GifCase{"FixedColoursOnlyNewPixels", 320, 200, "--device truecolor", "", 0, 1000, 50, true},
        GifCase{"OddRate", 43, 9, "", "Type=6\nEffect=1\n", 1000, 2000, 7, false},
        GifCase{"HeldLongerThanOneDelay", 40, 32, "--device truecolor", "Delay=1000\n", 0, 700000,
                1, false},
        GifCase{"ChangeJustBeforeTheEnd", 37, 21, "", "", 0, 1054, 50, false},
        GifCase{"EmptySpan", 40, 12, "", "", 500, 500, 30, false}),
    [](const ::testing::TestParamInfo<GifCase>& tested) { return std::string(tested.param.name); });

// ---- The YUV4MPEG2 stream ---------------------------------------------------------

// BT.601 full range, within one step of rounding.
void ExpectFrameIs(const std::string& planes, const std::string& rgb, int area,
                   const std::string& what)
{
    // Just the worst difference is kept, so a bad frame gives one message rather than one for each
    // pixel.
    int worst = 0;
    for (int i = 0; i < area; ++i) {
        const double r = static_cast<uint8_t>(rgb[i * 3]), g = static_cast<uint8_t>(rgb[i * 3 + 1]),
                     b = static_cast<uint8_t>(rgb[i * 3 + 2]);
        const double expected[3] = {0.299 * r + 0.587 * g + 0.114 * b,
                                    128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                                    128 + 0.5 * r - 0.418688 * g - 0.081312 * b};
        for (int plane = 0; plane < 3; ++plane) {
            // The planes lie one after another, each `area` bytes: brightness, then the blue and
            // the red difference, none of them subsampled. Both strings must hold area * 3 bytes.
            const double got = static_cast<uint8_t>(planes[plane * area + i]);
            // Up to 0.5 off is plain rounding and counts as 0, up to 1.5 counts as 1. Pure blue
            // gives 128 + 127.5 = 255.5, more than a byte holds, hence the cap at 255; the low end
            // is 0.5 and needs none.
            worst = std::max(worst, static_cast<int>(std::ceil(
                                        std::abs(got - std::min(expected[plane], 255.0)) - 0.5)));
        }
    }
    EXPECT_LE(worst, 1) << what;
}

TEST(Y4mStream, HeaderFramesAndColoursMatchTheStills)
{
    ScratchFolder folder;
    const std::string screen = "--size 33x17 --cursor 0,0";
    const Outcome run = Tool(folder.Path(), screen + " --record - --from 100 --to 1100 --fps 25");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string header =
        "YUV4MPEG2 W33 H17 F25:1 Ip A1:1 C444 XCOLORRANGE=FULL XMATRIX=BT601\n";
    ASSERT_EQ(run.out.substr(0, header.size()), header);
    // Each frame is the 6 bytes of "FRAME\n" and three full planes: 6 + 561 * 3 = 1689 bytes.
    const size_t area = 33 * 17, frameSize = 6 + area * 3;
    ASSERT_EQ((run.out.size() - header.size()) % frameSize, 0u);
    // The end of the span is left out: 25 frames, 40 ms apart, run from 100 to 1060, and 1100
    // would be the 26th.
    EXPECT_EQ((run.out.size() - header.size()) / frameSize, 25u);

    ASSERT_EQ(Tool(folder.Path(), screen + " --format ppm --at 100,580,1060").status, 0);
    // The first, a middle and the last frame: 100 + 12 * 40 = 580 and 100 + 24 * 40 = 1060, the
    // moments of the stills above.
    for (int k : {0, 12, 24}) {
        const std::string frame = run.out.substr(header.size() + k * frameSize, frameSize);
        ASSERT_EQ(frame.substr(0, 6), "FRAME\n");
        const std::string moment = std::to_string(100 + k * 40);
        ExpectFrameIs(frame.substr(6), PpmPixels(folder.File("frame-" + moment + ".ppm"), 33, 17),
                      area, "frame " + std::to_string(k));
    }

    ASSERT_EQ(Tool(folder.Path(), screen + " --record v.y4m --from 100 --to 1100 --fps 25").status,
              0);
    // A file gets the very bytes that standard output got.
    EXPECT_TRUE(ReadFile(folder.File("v.y4m")) == run.out);
}

TEST(Y4mStream, FramesFallOnTheClocksMillisecond)
{
    // 7 frames a second: frame k at floor(k * 1000 / 7), 142, 285, 428 ... ms.
    ScratchFolder folder;
    const std::string screen = "--size 32x5 --cursor 0,0";
    const Outcome run = Tool(folder.Path(), screen + " --record - --to 1000 --fps 7");
    ASSERT_EQ(run.status, 0) << run.errors;
    // The header is one line, so the frames start right after the first newline. 32 * 5 pixels
    // make an area of 160 and a frame of 486 bytes.
    const size_t header = run.out.find('\n') + 1, area = 160, frameSize = 6 + area * 3;
    // Without --from the span starts at 0. Frame 7 would fall on 1000, the end, and is not
    // written.
    ASSERT_EQ(run.out.size(), header + 7 * frameSize);
    const uint64_t moments[] = {0, 142, 285, 428, 571, 714, 857};
    std::string at;
    for (uint64_t moment : moments) at += (at.empty() ? "" : ",") + std::to_string(moment);
    ASSERT_EQ(Tool(folder.Path(), screen + " --format ppm --at " + at).status, 0);
    for (int k = 0; k < 7; ++k) {
        ExpectFrameIs(run.out.substr(header + k * frameSize + 6, area * 3),
                      PpmPixels(folder.File("frame-" + std::to_string(moments[k]) + ".ppm"), 32, 5),
                      area, "frame " + std::to_string(k));
    }
}

TEST(Y4mStream, AVideoToolReadsIt)
{
    // The shell's status is nonzero when it finds no such command; the test is then skipped, not
    // failed.
    if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    ScratchFolder folder;
    const std::string screen = "--size 48x30 --cursor 0,0";
    ASSERT_EQ(Tool(folder.Path(), screen + " --record v.y4m --to 2000 --fps 10").status, 0);
    const Outcome decoded =
        Shell(folder.Path(), "ffmpeg -v error -i v.y4m -f rawvideo -pix_fmt rgb24 -");
    // At this log level the decoder prints errors alone, so silence means it accepted the stream.
    ASSERT_EQ(decoded.errors, "");
    const size_t frameSize = 48 * 30 * 3;
    // 2000 ms at 10 frames a second are 20 frames, and frame 15 is the one at 1500 ms.
    ASSERT_EQ(decoded.out.size(), 20 * frameSize);

    ASSERT_EQ(Tool(folder.Path(), screen + " --format ppm --at 0,1500").status, 0);
    for (int k : {0, 15}) {
        const std::string still =
            PpmPixels(folder.File("frame-" + std::to_string(k * 100) + ".ppm"), 48, 30);
        int worst = 0;
        for (size_t i = 0; i < frameSize; ++i) {
            // The casts matter where char is signed: bytes from 128 up would turn negative and
            // spoil the difference.
            worst = std::max(worst, std::abs(static_cast<uint8_t>(decoded.out[k * frameSize + i]) -
                                             static_cast<uint8_t>(still[i])));
        }
        // Wider than the one step allowed for the planes, because the colours are rounded on the
        // way to YUV and again on the way back.
        EXPECT_LE(worst, 3) << "frame " << k;
    }
}

// ---- Bad arguments and failed writes -------------------------------------------------

TEST(Recording, BadArgumentsGetOneLineAndLeaveNothingBehind)
{
    struct Case {
        const char* arguments;
        const char* before;  // shell words before the tool
    };
    // Each of these must end with status 2. 4294967296 is 2^32, one more than 32 bits hold.
    // Further down, plain-file is a regular file used as a folder and no-folder does not exist, so
    // the output can't be created there.
    const Case cases[] = {
        {"--record r.gif --from 10 --to 5", ""},
        {"--record r.mp4 --to 5", ""},
        {"--record r --to 5", ""},
        {"--record .gif --to 5", ""},
        {"--record r.gif --to 5 --fps 0", ""},
        {"--record r.gif --to 5 --fps 51", ""},
        {"--record r.gif --to 4294967296", ""},
        {"--record r.y4m --to 4294967295 --fps 50", ""},  // more frames than a plan can hold
        {"--record r.gif", ""},
        {"--record r.gif --to 5 --at 3", ""},
        {"--record r.y4m --to 5 --out .", ""},
        {"--record r.y4m --to 5 --format ppm", ""},
        {"--to 5", ""},
        {"--fps 10", ""},
        {"--record plain-file/r.gif --to 100", ""},
        {"--record no-folder/r.y4m --to 100", ""},
        // Writes that fail on the way: a file size limit, a full device.
        {"--size 64x48 --record r.gif --to 3000", "trap '' XFSZ; ulimit -f 16;"},
        {"--size 64x48 --record r.y4m --to 3000", "trap '' XFSZ; ulimit -f 16;"},
        {"--size 64x48 --record - --to 300 > /dev/full", ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that one case's leftovers can't be blamed on the next.
        ScratchFolder folder;
        folder.Write("plain-file", "x");
        // With XFSZ ignored, a write past the size limit returns an error instead of killing the
        // tool, so it can still report and tidy up. Both the ignored signal and the limit pass on
        // to the programs the shell starts.
        const Outcome run = Tool(folder.Path(), c.arguments, c.before);
        EXPECT_EQ(run.status, 2) << c.arguments;
        // A GIF that fails on the way has had its size said before.
        const std::string said = "orvane-render: writing 'r.gif': up to about ";
        // Drops that first line if it is there, so that just the error itself is counted below.
        const std::string errors = run.errors.rfind(said, 0) == 0
                                       ? run.errors.substr(run.errors.find('\n') + 1)
                                       : run.errors;
        EXPECT_EQ(LineCount(errors), 1u) << c.arguments << ": " << run.errors;
        // The file that was there before stays, and nothing half written does.
        EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"plain-file"}) << c.arguments;
    }
}

TEST(Recording, CursorInTheCornerWritesNothing)
{
    ScratchFolder folder;
    const Outcome run = Tool(folder.Path(), "--cursor 630,470 --record r.gif --to 100");
    // Status 1, apart from the 2 that bad arguments give.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
    EXPECT_TRUE(Listing(folder.Path()).empty());
}

// ---- Progress on a terminal -----------------------------------------------------------

// A bar while it runs, cleared at the end; after a recording, one line that
// says what was written. None of it when standard error is not a terminal.
TEST(Progress, ABarOnATerminalIsClearedAndChangesNothing)
{
    if (std::system("command -v script > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "script is not installed";
    }
    struct Case {
        const char* arguments;
        const char* output;
        const char* said;  // standard error's lines besides the bar: their start
    };
    for (const Case c :
         {Case{"--at 400,2500 --format ppm", "frame-2500.ppm", ""},
          Case{"--record r.gif --from 100 --to 2500", "r.gif", "orvane-render: writing 'r.gif'"},
          Case{"--record r.y4m --from 100 --to 2500 --fps 5", "r.y4m", ""}}) {
        // Two folders, so that the files made with and without a terminal can be compared.
        ScratchFolder plain, terminal;
        const std::string arguments = std::string("--size 40x30 --cursor 0,0 ") + c.arguments;
        const Outcome quiet = Tool(plain.Path(), arguments);
        ASSERT_EQ(quiet.status, 0) << quiet.errors;
        EXPECT_EQ(quiet.errors.find('\r'), std::string::npos)
            << "a bar with standard error not a terminal";
        EXPECT_EQ(quiet.errors.rfind(c.said, 0), 0u) << c.arguments << ": " << quiet.errors;
        // One line for the GIF, whose size is announced beforehand, and none for the others.
        EXPECT_EQ(LineCount(quiet.errors), *c.said != '\0' ? 1u : 0u) << quiet.errors;

        // The bar is asked for at once, so that it shows however fast the render.
        const std::string inner = "ORVANE_PROGRESS_AFTER=0 '" ORVANE_RENDER_TOOL "' " + arguments;
        // `script` runs the command on a pseudo-terminal and copies what appears there to its own
        // standard output, so the bar turns up in shown.out and not in shown.errors. The double
        // quotes around `inner` are why it uses single ones inside.
        const Outcome shown = Shell(terminal.Path(), "script -qec \"" + inner + "\" /dev/null");
        EXPECT_NE(shown.out.find("\r["), std::string::npos) << c.arguments;
        EXPECT_NE(shown.out.find("% "), std::string::npos) << c.arguments;
        EXPECT_NE(shown.out.find(" left"), std::string::npos) << c.arguments;
        const std::string written = ReadFile(terminal.File(c.output));
        EXPECT_TRUE(written == ReadFile(plain.File(c.output))) << c.arguments;

        // The bar's last drawing is cleared; a recording's summary follows.
        const std::string cleared = "\r\033[K";
        const size_t last = shown.out.rfind(cleared);
        ASSERT_NE(last, std::string::npos) << c.arguments;
        const std::string after = shown.out.substr(last + cleared.size());
        // Stills get no summary, so nothing may follow the cleared bar.
        if (std::string(c.arguments).find("--record") == std::string::npos) {
            EXPECT_EQ(after, "") << c.arguments;
            continue;
        }
        std::string frames = "?";
        if (std::string(c.output).ends_with(".gif")) {
            // A GIF has a frame just where the picture changed, so the count is read from the file
            // and not worked out from the span.
            frames = std::to_string(Play(terminal.File(c.output)).frames.size());
        } else {
            frames = "12";  // 2.4 s at 5 a second
        }
        const std::string summary = std::string("orvane-render: wrote '") + c.output +
                                    "': " + frames + " frames, " + std::to_string(written.size()) +
                                    " bytes (";
        EXPECT_EQ(after.rfind(summary, 0), 0u) << c.arguments << ": " << after;
        // The terminal turns the tool's newline into a carriage return and a newline.
        EXPECT_NE(after.find(" s\r\n"), std::string::npos) << after;
        EXPECT_EQ(LineCount(after), 1u) << after;
    }
}

// ---- Help, version and the manuals ---------------------------------------------------------

TEST(RenderHelp, HelpManPageAndReadmeNameEveryOption)
{
    ScratchFolder folder;
    const Outcome help = Tool(folder.Path(), "--help");
    EXPECT_EQ(help.status, 0);
    const Outcome version = Tool(folder.Path(), "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("orvane-render ", 0), 0u) << version.out;
    EXPECT_EQ(LineCount(version.out), 1u);

    // The source folder is taken to be two levels above the test data.
    const std::filesystem::path source =
        std::filesystem::path(ORVANE_TEST_DATA).parent_path().parent_path();
    const std::string manual = ReadFile((source / "docs" / "orvane-render.1").string());
    const std::string readme = ReadFile((source / "README.md").string());
    ASSERT_FALSE(manual.empty());
    for (const char* option : {"size", "start", "ini", "at", "out", "format", "device", "cursor",
                               "record", "from", "to", "fps", "help", "version"}) {
        // The space after the name keeps a longer option that starts the same way from passing for
        // this one.
        EXPECT_NE(help.out.find(std::string("--") + option + " "), std::string::npos) << option;
        // The manual's source writes each dash of an option as \-, so the search text is \-\- and
        // the name.
        EXPECT_NE(manual.find(std::string("\\-\\-") + option), std::string::npos) << option;
        EXPECT_NE(readme.find(std::string("--") + option), std::string::npos) << option;
    }
}

}  // namespace
