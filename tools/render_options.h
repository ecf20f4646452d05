// The command line of orvane-render.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/drawing/display.h"
#include "tools/picture_files.h"

// A recording of a span instead of pictures of moments.
struct RecordOptions {
    enum class Kind { None, Gif, Y4m };
    Kind kind = Kind::None;
    std::string file;  // "-": standard output (a Y4m stream)
    uint32_t from = 0;
    std::optional<uint32_t> to;
    int fps = 30;  // the most frames a second
};

struct RenderOptions {
    int16_t width = 640;
    int16_t height = 480;
    uint32_t start = 0;
    std::optional<std::string> iniFile;  // none: every setting at its default
    std::vector<uint32_t> at{1000};      // milliseconds after the start, ascending
    std::string outDir = ".";
    PictureFormat format = PictureFormat::Png;
    display::DeviceKind device = display::DeviceKind::Palette;
    // Where the cursor rests at the start; none: the screen's centre.
    std::optional<std::pair<int16_t, int16_t>> cursor;
    bool help = false;
    bool version = false;
    RecordOptions record;
};

// Parses the arguments (without the program name). On a bad argument returns
// nothing and puts one line saying what and where into `error`.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error);

extern const char* const RenderUsage;  // the --help text
