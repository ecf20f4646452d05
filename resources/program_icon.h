// The program's icon, icon group 102: four images of two interfering waves,
// 32 x 32 in 16 colours and in 2 colours, 32 x 16 in 2 colours and 16 x 16 in
// 16 colours, drawn by a formula rather than stored pixel by pixel.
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

}  // namespace resources
