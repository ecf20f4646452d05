// The program's icon, icon group 102: four images of two interfering waves,
// 32 x 32 in 16 colours and in 2 colours, 32 x 16 in 2 colours and 16 x 16 in
// 16 colours, drawn by a formula rather than stored pixel by pixel. The same
// formula draws the icon at any size for the desktop (its pictures and the
// windows' icon), each size at its own detail rather than scaled.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace resources {

constexpr unsigned ProgramIconGroup = 102;

struct IconImage {
    int width;
    int height;
    int colours;                  // 16 or 2
    std::vector<uint8_t> pixels;  // one index per pixel into IconColours, rows from the top
};

// The 16 colours the images use (the 2-colour images use black and white).
extern const std::array<std::array<uint8_t, 3>, 16> IconColours;

std::vector<IconImage> ProgramIcon();

// The icon at size x size pixels in its 16 colours; at 32 and 16 it is the
// program's own 16-colour images. The size is at least 1.
IconImage DrawIcon(int size);

// An image's pixels as red, green and blue bytes, rows from the top.
std::vector<uint8_t> IconRgb(const IconImage& image);

}  // namespace resources
