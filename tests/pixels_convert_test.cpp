// Every other way of the conversion gives exactly the plain way's pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/pixels/convert.h"

namespace pixels {
namespace {

bool Available(ConvertPath path)
{
    for (ConvertPath p : AvailableConvertPaths())
        if (p == path) return true;
    return false;
}

// A table whose four bytes differ in every entry, so a channel taken from the
// wrong byte or the wrong half of the table shows.
PixelTable RandomTable(std::mt19937& random)
{
    PixelTable table{};
    for (uint32_t& pixel : table) pixel = static_cast<uint32_t>(random());
    return table;
}

class OtherWay : public testing::TestWithParam<ConvertPath> {
protected:
    void SetUp() override
    {
        if (!Available(GetParam()))
            GTEST_SKIP() << "this processor has no " << ConvertPathName(GetParam());
    }

    // Converts `src` (rows `stride` apart) both ways into targets that start
    // `dstOffset` pixels into a row `pitchPixels` wide, and compares every
    // pixel of the rows, including those either side of the block.
    void ExpectSameAsPlain(const std::vector<uint8_t>& src, int srcOffset, int stride, int width,
                           int height, int dstOffset, const PixelTable& table, const char* what)
    {
        const int pitchPixels = dstOffset + width + 5;
        const size_t size = static_cast<size_t>(pitchPixels) * height + 16;
        std::vector<uint32_t> plain(size, 0xDEADBEEFu), vector(size, 0xDEADBEEFu);
        ConvertIndexedWith(ConvertPath::Plain, src.data() + srcOffset, stride, width, height, table,
                           plain.data() + dstOffset, pitchPixels * 4);
        ConvertIndexedWith(GetParam(), src.data() + srcOffset, stride, width, height, table,
                           vector.data() + dstOffset, pitchPixels * 4);
        int wrong = 0;
        for (size_t i = 0; i < size; ++i) {
            if (plain[i] != vector[i] && wrong++ < 3)
                ADD_FAILURE() << what << ": pixel " << i % pitchPixels << "," << i / pitchPixels
                              << " is " << std::hex << vector[i] << ", not " << plain[i];
        }
        EXPECT_EQ(wrong, 0) << what;
    }
};

TEST_P(OtherWay, EveryIndexGivesItsTableEntry)
{
    std::mt19937 random(12);
    const PixelTable table = RandomTable(random);
    // Every index in every position of a 64-pixel step, in both halves of the table.
    std::vector<uint8_t> src(256 * 65);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + i / 256);
    ExpectSameAsPlain(src, 0, 256 * 65, 256 * 65, 1, 0, table, "one long row");
    ExpectSameAsPlain(src, 0, 256, 256, 65, 0, table, "rows of 256");
}

TEST_P(OtherWay, ARandomFrameAtOddWidthsAndOffsets)
{
    std::mt19937 random(7);
    const PixelTable table = RandomTable(random);
    std::vector<uint8_t> src(200 * 40 + 8);
    for (uint8_t& index : src) index = static_cast<uint8_t>(random());
    struct Case {
        int width, srcOffset, dstOffset;
    };
    // Widths short of, at and past the 8-, 16- and 64-pixel steps; targets
    // not aligned to a vector; sources at odd addresses.
    const Case cases[] = {{1, 0, 0},    {7, 1, 3},   {15, 0, 1},  {17, 3, 0},
                          {63, 1, 7},   {64, 0, 0},  {65, 2, 15}, {127, 5, 9},
                          {129, 0, 16}, {191, 7, 2}, {200, 0, 5}, {193, 3, 11}};
    for (const Case& c : cases) {
        const std::string what = "width " + std::to_string(c.width) + ", offsets " +
                                 std::to_string(c.srcOffset) + "/" + std::to_string(c.dstOffset);
        ExpectSameAsPlain(src, c.srcOffset, 200, c.width, 40, c.dstOffset, table, what.c_str());
    }
}

// The pair table is kept from one frame to the next: a new palette must
// not be converted through the last one's pairs.
TEST_P(OtherWay, FollowsTheTableFromFrameToFrame)
{
    std::mt19937 random(3);
    std::vector<uint8_t> src(96 * 8);
    for (uint8_t& index : src) index = static_cast<uint8_t>(random());
    for (int frame = 0; frame < 3; ++frame) {
        const PixelTable table = RandomTable(random);
        ExpectSameAsPlain(src, 0, 96, 96, 8, 0, table, ("frame " + std::to_string(frame)).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, OtherWay,
                         testing::Values(ConvertPath::Avx2, ConvertPath::Avx512Vbmi,
                                         ConvertPath::Pairs),
                         [](const auto& tested) {
                             return std::string(ConvertPathName(tested.param));
                         });

TEST(ConvertPaths, PlainIsAlwaysThereAndTheChosenWayIsAvailable)
{
    const std::vector<ConvertPath> paths = AvailableConvertPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), ConvertPath::Plain);
    EXPECT_TRUE(Available(ChosenConvertPath())) << ConvertPathName(ChosenConvertPath());
    // The pair table's way depends on the picture, not on the processor.
    EXPECT_NE(ChosenConvertPath(), ConvertPath::Pairs);
}

// Another way is taken only when it is clearly faster than the plain one; a
// near tie keeps the plain way, whatever order the times come in.
TEST(ConvertPaths, AnotherWayIsPickedOnlyWhenClearlyFaster)
{
    using P = ConvertPath;
    const struct {
        std::vector<PathTime> times;
        ConvertPath picked;
    } cases[] = {
        {{{P::Plain, 1.0}, {P::Avx2, 3.0}}, P::Plain},
        {{{P::Plain, 1.0}, {P::Avx2, 0.95}}, P::Plain},
        {{{P::Avx2, 0.95}, {P::Plain, 1.0}}, P::Plain},
        {{{P::Plain, 1.0}, {P::Avx2, 0.85}}, P::Avx2},
        {{{P::Plain, 1.0}, {P::Avx2, 0.85}, {P::Avx512Vbmi, 0.5}}, P::Avx512Vbmi},
        {{{P::Plain, 1.0}, {P::Avx2, 0.5}, {P::Avx512Vbmi, 0.95}}, P::Avx2},
        {{{P::Plain, 1.0}}, P::Plain},
    };
    for (const auto& c : cases) {
        std::string times;
        for (const PathTime& t : c.times)
            times += std::string(ConvertPathName(t.path)) + "=" + std::to_string(t.seconds) + " ";
        EXPECT_EQ(PickFastest(c.times), c.picked) << times;
    }
}

// Smooth waves use few neighbouring pairs and suit the pair table; a finely
// grained picture uses most of them and does not.
TEST(ConvertPaths, PairsSuitSmoothPicturesOnly)
{
    constexpr int W = 640, H = 360;
    std::vector<uint8_t> smooth(W * H), grained(W * H), gradient(W * H);
    std::mt19937 random(5);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const size_t i = static_cast<size_t>(y) * W + x;
            smooth[i] = static_cast<uint8_t>((x / 3 + y / 2) % 235);
            gradient[i] = static_cast<uint8_t>(x * 235 / W);
            grained[i] = static_cast<uint8_t>(random() % 235);
        }
    }
    struct Case {
        const char* what;
        const std::vector<uint8_t>& picture;
        bool suits;
    };
    const Case cases[] = {{"smooth waves", smooth, true},
                          {"a gradient", gradient, true},
                          {"random grain", grained, false}};
    for (const Case& c : cases) EXPECT_EQ(PairsSuit(c.picture.data(), W, W, H), c.suits) << c.what;
    // Only the block given counts: a smooth corner of the grained picture.
    std::vector<uint8_t> mixed = grained;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) mixed[static_cast<size_t>(y) * W + x] = smooth[x];
    EXPECT_TRUE(PairsSuit(mixed.data(), W, 64, 40)) << "a smooth block";
}

TEST(Conversion, LooksUpEveryPixelAndHonoursStrideAndPitch)
{
    PixelTable table{};
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 0x010203u);
    // Widths around the eight-pixel step; a source stride and a target pitch
    // wider than the converted width.
    for (int width : {1, 7, 8, 9, 17}) {
        const int height = 3, stride = width + 5, pitchPixels = width + 3;
        std::vector<uint8_t> src(static_cast<size_t>(stride) * height);
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint32_t> dst(static_cast<size_t>(pitchPixels) * height, 0xDEADBEEFu);
        ConvertIndexed(src.data(), stride, width, height, table, dst.data(), pitchPixels * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < pitchPixels; ++x) {
                const uint32_t got = dst[static_cast<size_t>(y) * pitchPixels + x];
                if (x < width)
                    EXPECT_EQ(got, table[src[static_cast<size_t>(y) * stride + x]])
                        << width << " " << x << "," << y;
                else
                    EXPECT_EQ(got, 0xDEADBEEFu)
                        << "wrote past the row: " << width << " " << x << "," << y;
            }
        }
    }
}

TEST(Conversion, ARegionTakesWhatIsOnTheScreenAndFillsTheRest)
{
    // Wide enough for the eight-pixel steps inside a row.
    constexpr int ScreenW = 21, ScreenH = 6;
    std::vector<uint8_t> screen(ScreenW * ScreenH);
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i * 7 + 3);
    PixelTable table{};
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 0x010203u);
    constexpr uint32_t Outside = 0x00ABCDEFu, Untouched = 0xDEADBEEFu;
    struct Case {
        const char* what;
        int left, top, width, height;
    };
    const Case cases[] = {
        {"the whole screen", 0, 0, ScreenW, ScreenH},
        {"inside", 2, 1, 17, 3},
        {"over the top-left corner", -2, -1, 12, 4},
        {"over the bottom-right corner", 9, 3, 15, 5},
        {"larger than the screen on every side", -3, -2, ScreenW + 7, ScreenH + 5},
        {"right of the screen", ScreenW, 0, 4, 3},
        {"above the screen", 0, -4, 9, 3},
        {"one pixel", ScreenW - 1, ScreenH - 1, 1, 1},
    };
    for (const Case& c : cases) {
        const int pitchPixels = c.width + 3;  // a pitch wider than the block
        std::vector<uint32_t> dst(static_cast<size_t>(pitchPixels) * c.height, Untouched);
        ConvertRegion(screen.data(), ScreenW, ScreenH, c.left, c.top, table, Outside, dst.data(),
                      pitchPixels * 4, c.width, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < pitchPixels; ++x) {
                const int sx = c.left + x, sy = c.top + y;
                uint32_t expected = Untouched;
                if (x < c.width) {
                    expected = sx >= 0 && sx < ScreenW && sy >= 0 && sy < ScreenH
                                   ? table[screen[static_cast<size_t>(sy) * ScreenW + sx]]
                                   : Outside;
                }
                if (dst[static_cast<size_t>(y) * pitchPixels + x] != expected && wrong++ < 3)
                    ADD_FAILURE() << c.what << ": pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

}  // namespace
}  // namespace pixels
