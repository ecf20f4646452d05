// orvane-icon: writes the program's icon images as PNG files, for desktops
// that want pictures rather than the program's own icon resource.
//
//     orvane-icon DIR      writes DIR/orvane-32.png, DIR/orvane-16.png and a
//                          DIR/orvane-128.png scaled up from the 32 x 32 image
#include <cstdio>
#include <string>
#include <vector>

#include "resources/program_icon.h"
#include "tools/picture_files.h"

namespace {

std::vector<uint8_t> Rgb(const resources::IconImage& image, int scale)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < image.height * scale; ++y) {
        for (int x = 0; x < image.width * scale; ++x) {
            const auto& colour =
                resources::IconColours[image.pixels[(y / scale) * image.width + x / scale]];
            rgb.insert(rgb.end(), colour.begin(), colour.end());
        }
    }
    return rgb;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: orvane-icon DIR\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<resources::IconImage> images = resources::ProgramIcon();
    const struct {
        const resources::IconImage& image;
        int scale;
        const char* name;
    } outputs[] = {{images[0], 1, "orvane-32.png"},
                   {images[3], 1, "orvane-16.png"},
                   {images[0], 4, "orvane-128.png"}};
    for (const auto& output : outputs) {
        std::string error;
        if (!WritePicture(dir + "/" + output.name, PictureFormat::Png,
                          output.image.width * output.scale, output.image.height * output.scale,
                          Rgb(output.image, output.scale), error)) {
            std::fprintf(stderr, "orvane-icon: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}
