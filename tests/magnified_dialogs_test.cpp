// The layer's dialogs magnified on a dense screen: where they are
// shown, how a screen point goes back to the layer, which rows are drawn
// again, and the magnified rows themselves.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/magnified_dialogs.h"

namespace magnified {
namespace {

// Writes a rectangle as left,top-right,bottom, so a failed comparison prints readable numbers: the
// prompt is "828,448-1092,632".
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Joins the dialogs in their order, so comparing two texts compares places, scales and order at
// once. An empty list gives an empty text.
std::string Text(const std::vector<Magnified>& dialogs)
{
    std::string text;
    for (const Magnified& d : dialogs)
        text += Text(d.from) + " x" + std::to_string(d.scale) + " at " + Text(d.to) + "; ";
    return text;
}

// Sets one source of the scale and leaves the others at their defaults, so the case alone decides
// what is asked for.
scale::Sources Asking(const char* wanted)
{
    scale::Sources sources;
    sources.orvaneScale = wanted;
    return sources;
}

// A 1920x1080 screen; the prompt as the layer centres it, a message box over
// it as the layer opens it; two monitors of different sizes side by side.
constexpr RECT Screen{0, 0, 1920, 1080};
// 264 x 184 pixels with its centre at 960, 540, the middle of the screen; the expected places
// below are worked out from that centre.
constexpr RECT Prompt{828, 448, 1092, 632};
// Starts 12 right of and 26 below the prompt's corner. Magnified twice, that distance has to
// become 24 and 52.
constexpr RECT Box{840, 474, 1116, 640};
// Without monitors in the layout, the whole screen is the one area that dialogs are kept on.
const MonitorLayout OneScreen{};
// The second monitor is 800 x 600 and starts at x 1024; it is the smaller one in the cases.
const MonitorLayout TwoMonitors{{{0, 0, 1024, 768}, {1024, 0, 1824, 600}}, 0};

TEST(MagnifiedDialogs, WhereEachDialogIsShown)
{
    struct Case {
        const char* what;
        std::vector<RECT> windows;
        const MonitorLayout& monitors;
        const char* scale;
        std::vector<Magnified> expected;
    };
    // The screen is the monitors' bounding box.
    const auto size = [](const MonitorLayout& m) {
        return m.monitors.empty() ? POINT{1920, 1080} : POINT{1824, 768};
    };
    // At scale 2 the prompt is 528 x 368 about 960, 540, so from 696, 356 to 1224, 724. The group
    // near the edge would have its box end at 2044, so both dialogs move left by 2044 - 1920 =
    // 124, which keeps the distance between them.
    const Case cases[] = {
        {"scale 1: nothing magnified", {Screen, Prompt}, OneScreen, "1", {}},
        {"scale 2: about the prompt's centre; the saver's window is left alone",
         {Screen, Prompt},
         OneScreen,
         "2",
         {{Prompt, {696, 356, 1224, 724}, 2}}},
        {"scale 3", {Screen, Prompt}, OneScreen, "3", {{Prompt, {564, 264, 1356, 816}, 3}}},
        {"near the screen's bottom-left corner: kept on it",
         {Screen, {10, 890, 274, 1074}},
         OneScreen,
         "2",
         {{{10, 890, 274, 1074}, {0, 712, 528, 1080}, 2}}},
        {"a message box over the prompt: one group about the prompt's centre",
         {Screen, Prompt, Box},
         OneScreen,
         "2",
         {{Prompt, {696, 356, 1224, 724}, 2}, {Box, {720, 408, 1272, 740}, 2}}},
        {"a group near the edge moves as one",
         {Screen, {1600, 100, 1864, 284}, {1612, 126, 1888, 292}},
         OneScreen,
         "2",
         {{{1600, 100, 1864, 284}, {1344, 8, 1872, 376}, 2},
          {{1612, 126, 1888, 292}, {1368, 60, 1920, 392}, 2}}},
        {"the smaller monitor: kept on it, not on the screen",
         {{0, 0, 1824, 768}, {1300, 200, 1563, 384}},
         TwoMonitors,
         "3",
         {{{1300, 200, 1563, 384}, {1035, 16, 1824, 568}, 3}}},
        {"at its left edge it does not spill onto the other monitor",
         {{0, 0, 1824, 768}, {1030, 100, 1293, 284}},
         TwoMonitors,
         "2",
         {{{1030, 100, 1293, 284}, {1024, 8, 1550, 376}, 2}}},
        {"a dialog on each monitor, each about its own centre",
         {{0, 0, 1824, 768}, {380, 292, 643, 476}, {1300, 200, 1563, 384}},
         TwoMonitors,
         "2",
         {{{380, 292, 643, 476}, {249, 200, 775, 568}, 2},
          {{1300, 200, 1563, 384}, {1169, 108, 1695, 476}, 2}}},
        {"the scale the monitor takes: 3 asked, 2 fits the smaller one",
         {{0, 0, 1824, 768}, {1200, 100, 1600, 400}},
         TwoMonitors,
         "3",
         {{{1200, 100, 1600, 400}, {1024, 0, 1824, 600}, 2}}},
        {"a dialog partly off the screen: what of it is on the screen",
         {Screen, {-100, 400, 164, 584}},
         OneScreen,
         "2",
         {{{0, 400, 164, 584}, {0, 308, 328, 676}, 2}}},
    };
    for (const Case& c : cases) {
        // The size passed is the box around the monitors. The first window in each case covers it
        // and is expected to be missing from the result.
        const std::vector<Magnified> got = MagnifiedDialogs(
            c.windows, size(c.monitors).x, size(c.monitors).y, c.monitors, Asking(c.scale));
        EXPECT_EQ(Text(got), Text(c.expected)) << c.what;
    }
}

TEST(MagnifiedDialogs, APointOverADialogGoesBackIntoIt)
{
    // The places are those expected in the test above for the prompt and its box at scale 2.
    const std::vector<Magnified> twice{{Prompt, {696, 356, 1224, 724}, 2},
                                       {Box, {720, 408, 1272, 740}, 2}};
    const std::vector<Magnified> thrice{{Prompt, {564, 264, 1356, 816}, 3}};
    // Two dialogs apart whose magnified places overlap: the upper one wins.
    const std::vector<Magnified> apart{{{100, 100, 200, 200}, {50, 50, 250, 250}, 2},
                                       {{210, 100, 310, 200}, {160, 50, 360, 250}, 2}};
    struct Case {
        const char* what;
        const std::vector<Magnified>& dialogs;
        POINT at;
        POINT expected;
    };
    // A point goes back as from.left + (x - to.left) / scale, rounded down: 1223 gives 828 + 527 /
    // 2 = 1091. Right and bottom edges do not belong to a dialog, so x 1224 is outside the prompt.
    // In the overlap the last dialog counts: 210 + (200 - 160) / 2 = 230.
    const Case cases[] = {
        {"outside every dialog: unchanged", twice, {100, 100}, {100, 100}},
        {"just right of the prompt, above the box: unchanged", twice, {1224, 400}, {1224, 400}},
        {"the prompt's first pixel", twice, {696, 356}, {828, 448}},
        {"the same pixel repeated", twice, {697, 357}, {828, 448}},
        {"the next one", twice, {698, 358}, {829, 449}},
        {"the prompt's last pixel", twice, {1223, 723}, {1091, 631}},
        {"over the box", twice, {1271, 739}, {1115, 639}},
        {"scale 3: first pixel", thrice, {564, 264}, {828, 448}},
        {"scale 3: the third repeat", thrice, {566, 266}, {828, 448}},
        {"scale 3: the next one", thrice, {567, 267}, {829, 449}},
        {"no dialogs: unchanged", {}, {700, 400}, {700, 400}},
        {"where two overlap: the upper one", apart, {200, 100}, {230, 125}},
        {"the lower one where only it is", apart, {150, 100}, {150, 125}},
    };
    for (const Case& c : cases) {
        const POINT got = ToLayer(c.dialogs, c.at);
        EXPECT_TRUE(got.x == c.expected.x && got.y == c.expected.y)
            << c.what << ": got " << got.x << "," << got.y;
    }
}

TEST(MagnifiedDialogs, TheRowsDrawnAgain)
{
    const std::vector<Magnified> none;
    const std::vector<Magnified> prompt{{Prompt, {696, 356, 1224, 724}, 2}};
    // The prompt moved up to y 100; its centre is then at 192 and its magnified rows run from 8 to
    // 376.
    const std::vector<Magnified> moved{{{828, 100, 1092, 284}, {696, 8, 1224, 376}, 2}};
    struct Case {
        const char* what;
        const std::vector<Magnified>& before;
        const std::vector<Magnified>& now;
        // Rows of the layer's own picture that changed, while expected holds rows of the magnified
        // screen. In both, bottom is the first row no longer included.
        Rows changed;
        Rows expected;
    };
    // Rows 500 to 510 of the prompt are shown at 356 + 52 * 2 = 460 to 480. The picture's own rows
    // 500 to 510 are drawn too, so the range is 460 to 510. Changed rows past the prompt's end at
    // 632 add no magnified rows: 620 to 640 ends at 724.
    const Case cases[] = {
        {"nothing changed, nothing shown", none, none, {}, {}},
        {"nothing changed under a shown prompt: nothing", prompt, prompt, {}, {}},
        {"the picture's rows away from the prompt: just those", prompt, prompt, {0, 100}, {0, 100}},
        {"a row of the prompt: the rows it is magnified into",
         prompt,
         prompt,
         {500, 510},
         {460, 510}},
        {"the prompt's last rows: the rows they are magnified into",
         prompt,
         prompt,
         {620, 640},
         {620, 724}},
        {"the prompt opens: all its rows", none, prompt, {448, 632}, {356, 724}},
        {"the prompt closes: the picture comes back in all of them",
         prompt,
         none,
         {448, 632},
         {356, 724}},
        {"the prompt moves: where it was and where it is", prompt, moved, {}, {8, 724}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsToRedraw(c.before, c.now, c.changed), c.expected)
            << c.what << ": got " << RowsToRedraw(c.before, c.now, c.changed).top << ".."
            << RowsToRedraw(c.before, c.now, c.changed).bottom;
}

TEST(MagnifiedDialogs, RowsArePixelsRepeatedOverWhatIsThere)
{
    // A 6x4 screen whose index at x, y is 10 * y + x; a table that gives each
    // index as its pixel.
    std::vector<uint8_t> screen(6 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            screen[static_cast<size_t>(y * 6 + x)] = static_cast<uint8_t>(10 * y + x);
    // Each table entry is its own index, so an output pixel of 21 says directly that it came from
    // x 1, y 2.
    ColourTable table{};
    std::iota(table.begin(), table.end(), 0u);
    // The source pixels are 11 and 12 over 21 and 22, each shown as a 2 x 2 block in the top left
    // 4 x 4 pixels.
    const std::vector<Magnified> one{{{1, 1, 3, 3}, {0, 0, 4, 4}, 2}};
    // A second dialog over the first's right half, drawn last.
    const std::vector<Magnified> two{{{1, 1, 3, 3}, {0, 0, 4, 4}, 2},
                                     {{4, 2, 5, 3}, {3, 1, 6, 4}, 3}};
    struct Case {
        const char* what;
        const std::vector<Magnified>& dialogs;
        // A row of the magnified screen; left and width choose the columns that are written, and
        // the first output pixel belongs to column left.
        int row;
        int left;
        int width;
        std::vector<uint32_t> expected;
    };
    // Cuts do not shift the blocks: columns 1 to 3 of row 3 give 21, 22, 22, as the first half of
    // the 21 block lies outside. Row 0 lies above the second dialog, so the first shows there in
    // full width.
    const Case cases[] = {
        {"the top row", one, 0, 0, 6, {11, 11, 12, 12, 99, 99}},
        {"its repeat", one, 1, 0, 6, {11, 11, 12, 12, 99, 99}},
        {"the next source row", one, 2, 0, 6, {21, 21, 22, 22, 99, 99}},
        {"a window showing columns 1 to 3", one, 3, 1, 3, {21, 22, 22}},
        {"a window right of the dialog", one, 0, 4, 2, {99, 99}},
        {"a window ending inside a block", one, 0, 0, 3, {11, 11, 12}},
        {"a scale-3 block cut by the window's left edge", two, 1, 4, 2, {24, 24}},
        {"the upper dialog over the lower", two, 1, 0, 6, {11, 11, 12, 24, 24, 24}},
        {"the lower where the upper does not reach", two, 0, 0, 6, {11, 11, 12, 12, 99, 99}},
    };
    for (const Case& c : cases) {
        // The picture's indices end at 35, so a 99 left in the output marks a pixel that no dialog
        // covered and the call did not touch.
        std::vector<uint32_t> out(static_cast<size_t>(c.width), 99);
        // The 6 is the length of a source row, which differs from the width of the part being
        // drawn.
        DrawMagnifiedRow(c.dialogs, screen.data(), 6, table, c.row, c.left, c.width, out.data());
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace magnified
