/*
 * Computes the icon images from a formula at run time. Draw samples Interference once per pixel
 * and turns the wave height into an index into IconColours; ProgramIcon and DrawIcon differ merely
 * in the sizes and colour counts they pass to it. IconRgb later looks the indices up to give plain
 * colour bytes.
 */
#include "resources/program_icon.h"

#include <cmath>

namespace resources {

// A pixel's value is its position here. Draw relies on 0 being black and 15 white for two-colour
// images, and its Bands table names the other positions, so reordering the rows recolours the
// icon.
const std::array<std::array<uint8_t, 3>, 16> IconColours{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

namespace {

// Two circular waves from the top-left and bottom-right corners, summed:
// the picture in small.
double Interference(double u, double v)
{
    const double a = std::sin(std::hypot(u, v) * 9.0);
    const double b = std::sin(std::hypot(1.0 - u, 1.0 - v) * 7.0);
    return (a + b) / 2.0;  // -1..1
}

IconImage Draw(int width, int height, int colours)
{
    // Bands from dark blue through cyan and yellow to white, as the palette flows.
    static constexpr uint8_t Bands[] = {4, 12, 6, 14, 10, 11, 15, 11, 3, 1, 5, 13};
    IconImage image{width, height, colours, {}};
    image.pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampling at pixel centres scales the formula to the size: in a width of 32 column 0
            // is 0.5 / 32, in a width of 16 it is 0.5 / 16.
            const double value = Interference((x + 0.5) / width, (y + 0.5) / height);
            if (colours == 2) {
                image.pixels.push_back(value > 0.0 ? 15 : 0);
            } else {
                // Maps -1..1 onto bands 0..11. The 0.001 keeps a value of exactly 1 at 11.999,
                // hence band 11, not one past the end. For DrawIcon(1) the value is about -0.446,
                // giving 3.33, band 3 and colour 14.
                const int band = static_cast<int>((value + 1.0) / 2.0 * (sizeof Bands - 0.001));
                image.pixels.push_back(Bands[band]);
            }
        }
    }
    return image;
}

}  // namespace

std::vector<IconImage> ProgramIcon()
{
    return {Draw(32, 32, 16), Draw(32, 32, 2), Draw(32, 16, 2), Draw(16, 16, 16)};
}

IconImage DrawIcon(int size) { return Draw(size, size, 16); }

std::vector<uint8_t> IconRgb(const IconImage& image)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const uint8_t index : image.pixels)
        rgb.insert(rgb.end(), IconColours[index].begin(), IconColours[index].end());
    return rgb;
}

}  // namespace resources
