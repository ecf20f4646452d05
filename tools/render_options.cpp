#include "tools/render_options.h"

#include <algorithm>
#include <charconv>

const char* const RenderUsage =
    "usage: orvane-render [--size WxH] [--start MS] [--ini FILE] [--at T1,T2,...] [--out DIR]\n"
    "                     [--format png|ppm] [--device palette|truecolor|lowcolour]\n"
    "                     [--cursor X,Y]\n";

namespace {

// A plain unsigned decimal within 0..limit.
std::optional<uint64_t> Number(const std::string& text, uint64_t limit)
{
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [next, problem] = std::from_chars(text.data(), end, value);
    if (problem != std::errc() || next != end || value > limit) return std::nullopt;
    return value;
}

std::optional<std::vector<uint32_t>> Moments(const std::string& text)
{
    std::vector<uint32_t> moments;
    size_t begin = 0;
    while (true) {
        const size_t comma = text.find(',', begin);
        const std::optional<uint64_t> value =
            Number(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin),
                   UINT32_MAX);
        if (!value) return std::nullopt;
        moments.push_back(static_cast<uint32_t>(*value));
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    return moments;
}

bool Size(const std::string& text, RenderOptions& options)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::optional<uint64_t> width = Number(text.substr(0, x), INT16_MAX);
    const std::optional<uint64_t> height = Number(text.substr(x + 1), INT16_MAX);
    if (!width || !height || *width == 0 || *height == 0) return false;
    options.width = static_cast<int16_t>(*width);
    options.height = static_cast<int16_t>(*height);
    return true;
}

bool Cursor(const std::string& text, RenderOptions& options)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::optional<uint64_t> x = Number(text.substr(0, comma), INT16_MAX);
    const std::optional<uint64_t> y = Number(text.substr(comma + 1), INT16_MAX);
    if (!x || !y) return false;
    options.cursor = std::make_pair(static_cast<int16_t>(*x), static_cast<int16_t>(*y));
    return true;
}

}  // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error)
{
    RenderOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name.rfind("--", 0) != 0 || name.size() == 2) {
            error = "unexpected argument '" + name + "' (see --help)";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool good = true;
        std::string expected;
        if (name == "--size") {
            good = Size(value, options);
            expected = "WxH with W and H from 1 to 32767";
        } else if (name == "--start") {
            const std::optional<uint64_t> start = Number(value, UINT32_MAX);
            good = start.has_value();
            if (good) options.start = static_cast<uint32_t>(*start);
            expected = "a tick count from 0 to 4294967295";
        } else if (name == "--ini") {
            good = !value.empty();
            options.iniFile = value;
            expected = "a file name";
        } else if (name == "--at") {
            const std::optional<std::vector<uint32_t>> moments = Moments(value);
            good = moments.has_value();
            if (good) options.at = *moments;
            expected = "milliseconds from 0 to 4294967295, separated by commas";
        } else if (name == "--out") {
            good = !value.empty();
            options.outDir = value;
            expected = "a folder";
        } else if (name == "--format") {
            good = value == "png" || value == "ppm";
            options.format = value == "ppm" ? PictureFormat::Ppm : PictureFormat::Png;
            expected = "png or ppm";
        } else if (name == "--device") {
            good = value == "palette" || value == "truecolor" || value == "lowcolour";
            options.device = value == "truecolor"   ? display::DeviceKind::TrueColour
                             : value == "lowcolour" ? display::DeviceKind::LowColour
                                                    : display::DeviceKind::Palette;
            expected = "palette, truecolor or lowcolour";
        } else if (name == "--cursor") {
            good = Cursor(value, options);
            expected = "X,Y with X and Y from 0 to 32767";
        } else {
            error = "unknown option '" + name + "' (see --help)";
            return std::nullopt;
        }
        if (!good) {
            error = name + ": expected " + expected + ", got '" + value + "'";
            return std::nullopt;
        }
    }
    return options;
}
