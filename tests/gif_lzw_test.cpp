// The GIF image data of the recordings' encoder, read back by giflib: every
// pixel comes back, whatever the data makes of the code widths, the clear
// codes and a full table, and pictures with nothing to repeat stay near 9
// bits a pixel.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tools/gif_lzw.h"

namespace {

struct Reader {
    const std::string& bytes;
    size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* into, int length)
{
    Reader& reader = *static_cast<Reader*>(gif->UserData);
    const size_t count = std::min(static_cast<size_t>(length), reader.bytes.size() - reader.at);
    std::copy_n(reader.bytes.data() + reader.at, count, into);
    reader.at += count;
    return static_cast<int>(count);
}

void Little(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// A GIF of one width x height image with a table of 256 greys and `data`.
std::string OneImage(int width, int height, const std::string& data)
{
    std::string gif = "GIF89a";
    Little(gif, width);
    Little(gif, height);
    gif += {'\x70', '\0', '\0', '\x2C'};
    Little(gif, 0);
    Little(gif, 0);
    Little(gif, width);
    Little(gif, height);
    gif += '\x87';
    for (int i = 0; i < 256; ++i) gif += std::string(3, static_cast<char>(i));
    return gif + data + '\x3B';
}

// The pixels giflib reads from the data, or nothing with the reason.
std::vector<uint8_t> Decoded(int width, int height, const std::string& data, std::string& error)
{
    const std::string gif = OneImage(width, height, data);
    Reader reader{gif};
    int status = 0;
    GifFileType* file = DGifOpen(&reader, ReadBytes, &status);
    if (file == nullptr) {
        error = GifErrorString(status);
        return {};
    }
    std::vector<uint8_t> pixels;
    if (DGifSlurp(file) != GIF_OK || file->ImageCount != 1) {
        error = GifErrorString(file->Error);
    } else {
        const SavedImage& image = file->SavedImages[0];
        pixels.assign(image.RasterBits, image.RasterBits + static_cast<size_t>(width) * height);
    }
    DGifCloseFile(file, &status);
    return pixels;
}

enum class Kind { Random, Uniform, Bands, Ramp, Repeating };

struct Case {
    const char* name;
    Kind kind;
    int width, height;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<uint8_t> Pixels(const Case& c)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(c.width) * c.height);
    std::mt19937 random(7);
    for (size_t i = 0; i < pixels.size(); ++i) {
        switch (c.kind) {
        case Kind::Random: pixels[i] = static_cast<uint8_t>(random() % 235); break;
        case Kind::Uniform: pixels[i] = 17; break;
        // Flat stretches of varying length, as the first painting passes give.
        case Kind::Bands: pixels[i] = static_cast<uint8_t>(i / 19 * 37 % 235); break;
        // Two smooth sequences taken in turn, as the finer pattern types give.
        case Kind::Ramp:
            pixels[i] = static_cast<uint8_t>(i % 2 == 0 ? (i / 6) % 200 : 30 + (i / 10) % 190);
            break;
        // The same few thousand pixels again and again: worth going on with a full table.
        case Kind::Repeating: pixels[i] = static_cast<uint8_t>(i % 3000 * 131 % 235); break;
        }
    }
    return pixels;
}

class GifImageData : public ::testing::TestWithParam<Case> {};

TEST_P(GifImageData, ReadsBackPixelForPixel)
{
    const Case& c = GetParam();
    const std::vector<uint8_t> pixels = Pixels(c);
    std::string data = "before";
    AppendGifImageData(pixels.data(), pixels.size(), data);
    ASSERT_EQ(data.substr(0, 6), "before") << "appended, not replaced";
    data.erase(0, 6);
    // The minimum code size, then sub-blocks of 1 to 255 bytes and the empty one.
    ASSERT_EQ(data[0], '\x08');
    size_t at = 1;
    while (at < data.size() && data[at] != '\0') at += static_cast<uint8_t>(data[at]) + 1u;
    EXPECT_EQ(at, data.size() - 1) << "the data ends with its one empty block";

    std::string error;
    const std::vector<uint8_t> decoded = Decoded(c.width, c.height, data, error);
    ASSERT_EQ(decoded.size(), pixels.size()) << error;
    size_t first = 0;
    while (first < pixels.size() && decoded[first] == pixels[first]) ++first;
    EXPECT_EQ(first, pixels.size()) << "the first pixel that differs";
}

// Random pixels: runs end and the table clears every few hundred codes, so
// the widths' first steps and the end code after any count of codes are met;
// repeating pixels fill the table and go on with it full.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GifImageData,
    ::testing::Values(
        Case{"OnePixel", Kind::Random, 1, 1}, Case{"TwoPixels", Kind::Random, 2, 1},
        Case{"Random255", Kind::Random, 255, 1}, Case{"Random256", Kind::Random, 256, 1},
        Case{"Random257", Kind::Random, 257, 1}, Case{"Random511", Kind::Random, 511, 1},
        Case{"Random512", Kind::Random, 512, 1}, Case{"Random513", Kind::Random, 513, 1},
        Case{"Random1025", Kind::Random, 1025, 1}, Case{"RandomScreen", Kind::Random, 320, 200},
        Case{"UniformShort", Kind::Uniform, 100, 1}, Case{"UniformScreen", Kind::Uniform, 640, 480},
        Case{"Bands", Kind::Bands, 640, 480}, Case{"Ramp", Kind::Ramp, 640, 480},
        Case{"Repeating", Kind::Repeating, 640, 480}),
    [](const ::testing::TestParamInfo<Case>& tested) { return std::string(tested.param.name); });

TEST(GifImageDataSize, RandomPixelsStayNearNineBitsAPixel)
{
    // Clearing only when the table is full takes about 11 bits a pixel here.
    const Case c{"Random", Kind::Random, 640, 480};
    const std::vector<uint8_t> pixels = Pixels(c);
    std::string data;
    AppendGifImageData(pixels.data(), pixels.size(), data);
    EXPECT_LT(static_cast<double>(data.size()) * 8 / static_cast<double>(pixels.size()), 9.1);
}

TEST(GifImageDataSize, RepeatsAreCompressed)
{
    // A full table kept on for a uniform screen: far under a bit a pixel.
    const Case c{"Uniform", Kind::Uniform, 640, 480};
    const std::vector<uint8_t> pixels = Pixels(c);
    std::string data;
    AppendGifImageData(pixels.data(), pixels.size(), data);
    EXPECT_LT(data.size(), pixels.size() / 50);
}

}  // namespace
