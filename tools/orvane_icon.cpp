// orvane-icon: writes the program's icon as PNG files, for desktops that want
// pictures rather than the program's own icon resource, each size drawn at
// its own detail (resources/program_icon.h).
//
//     orvane-icon DIR SIZE...     writes DIR/orvane-SIZE.png for each SIZE
//                                 (1 to 1024 pixels a side)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "resources/program_icon.h"
#include "tools/picture_files.h"

namespace {

constexpr long LargestSize = 1024;

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: orvane-icon DIR SIZE...\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 1 || size > LargestSize) {
            std::fprintf(stderr, "orvane-icon: size '%s' is not a number from 1 to %ld\n", argv[i],
                         LargestSize);
            return 2;
        }
        const int side = static_cast<int>(size);
        const std::string path = dir + "/orvane-" + std::to_string(side) + ".png";
        std::string error;
        if (!WritePicture(path, PictureFormat::Png, side, side,
                          resources::IconRgb(resources::DrawIcon(side)), error)) {
            std::fprintf(stderr, "orvane-icon: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}
