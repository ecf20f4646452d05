// orvane-render: the saver run on the headless backend, writing pictures of
// the screen at chosen moments.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/picture_files.h"
#include "tools/render_options.h"
#include "tools/render_session.h"

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "orvane-render: %s\n", message.c_str());
    return 2;
}

bool Readable(const std::string& path, std::string& reason)
{
    std::ifstream file(path, std::ios::binary);
    char byte;
    if (!file || (!file.read(&byte, 1) && file.bad())) {
        reason = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<RenderOptions> options =
        ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return Fail(error);
    if (options->help) {
        std::fputs(RenderUsage, stdout);
        return 0;
    }
    if (options->iniFile && !Readable(*options->iniFile, error)) {
        return Fail("cannot read settings file '" + *options->iniFile + "': " + error);
    }
    if (access(options->outDir.c_str(), W_OK | X_OK) != 0) {
        return Fail("cannot write to output folder '" + options->outDir + "': " + std::strerror(errno));
    }

    RenderSetup setup;
    setup.width = options->width;
    setup.height = options->height;
    setup.start = options->start;
    setup.device = options->device;
    setup.iniFile = options->iniFile.value_or("");
    StartRender(setup);

    const char* extension = options->format == PictureFormat::Png ? "png" : "ppm";
    std::vector<uint8_t> rgb;
    for (uint32_t moment : options->at) {
        RenderUntil(moment);
        ScreenRgb(rgb);
        const std::string path =
            options->outDir + "/frame-" + std::to_string(moment) + "." + extension;
        if (!WritePicture(path, options->format, options->width, options->height, rgb, error)) {
            return Fail(error);
        }
    }
    EndRender();
    return 0;
}
