/*
 * Turns the command line into a RenderOptions, or into one line saying what is wrong.
 * ParseRenderOptions walks the arguments once, handing each value to a small parser that accepts
 * it whole or refuses it. Rules that involve several options wait until the walk is over, so the
 * order of the options does not matter. The code that renders relies on what is settled here:
 * sizes that fit 16 bits, sorted moments, and a recording with an end.
 */
#include "tools/render_options.h"

#include <algorithm>
#include <charconv>

// The limits and defaults in this text are typed out by hand. A change to a parser's limit below,
// or to a default, has to be repeated here and in the matching `expected` text.
const char* const RenderUsage =
    "usage: orvane-render [--size WxH] [--start MS] [--ini FILE] [--at T1,T2,...]\n"
    "                     [--out DIR] [--format png|ppm] [--cursor X,Y]\n"
    "                     [--device palette|truecolor|lowcolour]\n"
    "       orvane-render --record FILE.gif|FILE.y4m|- [--from T0] --to T1 [--fps N]\n"
    "                     [--size WxH] [--start MS] [--ini FILE] [--cursor X,Y]\n"
    "                     [--device palette|truecolor|lowcolour]\n"
    "       orvane-render --help | --version\n"
    "\n"
    "The saver on a headless display with a virtual clock. Times are milliseconds\n"
    "after the start; the same arguments always give the same bytes.\n"
    "\n"
    "  --size WxH       the screen, default 640x480 (1 to 32767 each way)\n"
    "  --start MS       the tick count when the program starts, 0 (the default)\n"
    "                   to 4294967295\n"
    "  --ini FILE       a settings file to read, never written (default: every\n"
    "                   setting at its default)\n"
    "  --at T1,T2,...   write DIR/frame-T.png (or .ppm) for each moment T\n"
    "                   (default 1000)\n"
    "  --out DIR        the folder for the pictures (default .)\n"
    "  --format FORMAT  png (the default) or ppm (binary P6)\n"
    "  --device KIND    palette (the default), truecolor (no hardware palette)\n"
    "                   or lowcolour (4 bits per pixel)\n"
    "  --cursor X,Y     where the cursor rests at the start (default the centre);\n"
    "                   in the 30x30 square at the bottom right the saver does not\n"
    "                   start (exit status 1)\n"
    "  --record FILE    record from T0 to T1 instead: FILE.gif an animated GIF,\n"
    "                   lossless, a frame whenever the screen changed, at most N a\n"
    "                   second; FILE.y4m or - (standard output) a YUV4MPEG2 stream\n"
    "                   of N frames a second, 4:4:4, BT.601 full range\n"
    "  --from T0        where the recording starts (default 0)\n"
    "  --to T1          where it ends, not before T0\n"
    "  --fps N          frames a second, 1 to 50 (default 30)\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "A bad argument, an unreadable settings file or an output that cannot be\n"
    "written gets one line on standard error and exit status 2.\n";

namespace {

// A plain unsigned decimal within 0..limit.
std::optional<uint64_t> Number(const std::string& text, uint64_t limit)
{
    // The largest 64-bit value has 20 digits, so longer text is refused at once, even when it is
    // only padded with zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [next, problem] = std::from_chars(text.data(), end, value);
    // from_chars skips no spaces and takes no plus sign, and for an unsigned value no minus sign
    // either. Comparing `next` with `end` refuses trailing characters, so "12x" fails rather than
    // giving 12.
    if (problem != std::errc() || next != end || value > limit) return std::nullopt;
    return value;
}

// Reads a comma-separated list, refusing it whole if one piece is bad. An empty piece is bad too,
// so "1,,2" and "1," fail, and a list that is accepted has at least one moment.
std::optional<std::vector<uint32_t>> Moments(const std::string& text)
{
    std::vector<uint32_t> moments;
    size_t begin = 0;
    while (true) {
        const size_t comma = text.find(',', begin);
        const std::optional<uint64_t> value = Number(
            text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin),
            UINT32_MAX);
        if (!value) return std::nullopt;
        moments.push_back(static_cast<uint32_t>(*value));
        // No further comma means the piece just read was the last.
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    // "500,0,500" becomes 0, 500. WritePictures takes the last entry as the end of the run and
    // searches the list by halves, so it needs this order.
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    return moments;
}

// Splits at the first x of either case. A second one ends up in the height, where Number refuses
// it, so "640x480x2" fails. `options` changes only when both numbers are good.
bool Size(const std::string& text, RenderOptions& options)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::optional<uint64_t> width = Number(text.substr(0, x), INT16_MAX);
    const std::optional<uint64_t> height = Number(text.substr(x + 1), INT16_MAX);
    // The upper limit comes from Number, and makes the casts to int16_t lossless; zero has to be
    // refused separately.
    if (!width || !height || *width == 0 || *height == 0) return false;
    options.width = static_cast<int16_t>(*width);
    options.height = static_cast<int16_t>(*height);
    return true;
}

// Zero is valid here, unlike in a size. The position is not compared with the screen, because
// --size may follow later; SetupFor moves it inside.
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

// ---- Recording a span ----------------------------------------------------------

bool IsRecordOption(const std::string& name)
{
    // Used twice: to send an option to RecordOption, and to refuse it when no --record was given.
    // A new recording option has to be added here for both to work.
    return name == "--record" || name == "--from" || name == "--to" || name == "--fps";
}

// Lowers only the letters of `text`, so `end` must be given in lower case: "A.GIF" ends with
// ".gif". Only the letters A to Z are folded, whatever the locale.
bool EndsWith(const std::string& text, const std::string& end)
{
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
        const char c = text[text.size() - end.size() + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != end[i]) return false;
    }
    return true;
}

// One of --record, --from, --to, --fps; false with what was expected when the value is bad.
bool RecordOption(const std::string& name, const std::string& value, RecordOptions& record,
                  std::string& expected)
{
    if (name == "--record") {
        expected = "a file name ending in .gif or .y4m, or - for standard output";
        record.file = value;
        // The length test asks for at least one character before the extension, so a bare ".gif"
        // is refused. Setting `kind` is what turns the run into a recording.
        if (value == "-" || (EndsWith(value, ".y4m") && value.size() > 4)) {
            record.kind = RecordOptions::Kind::Y4m;
        } else if (EndsWith(value, ".gif") && value.size() > 4) {
            record.kind = RecordOptions::Kind::Gif;
        } else {
            return false;
        }
        return true;
    }
    if (name == "--fps") {
        expected = "frames a second from 1 to 50";
        // Zero is refused because RecordMoments divides by this number.
        const std::optional<uint64_t> fps = Number(value, 50);
        if (!fps || *fps == 0) return false;
        record.fps = static_cast<int>(*fps);
        return true;
    }
    expected = "milliseconds from 0 to 4294967295";
    // --from and --to share this path. --to creates the optional value, so CheckRecording can tell
    // a missing end from an end at 0.
    const std::optional<uint64_t> moment = Number(value, UINT32_MAX);
    if (!moment) return false;
    (name == "--from" ? record.from : record.to.emplace()) = static_cast<uint32_t>(*moment);
    return true;
}

// The options that belong together: a recording has an end after its start and
// takes no options of pictures; the span's options need --record.
bool CheckRecording(const RenderOptions& options, const std::vector<std::string>& given,
                    std::string& error)
{
    const RecordOptions& record = options.record;
    // `given` holds the names as typed, not the resulting values. That is why `--format png` is
    // refused beside --record even though png is the default, and why a lone `--fps 30` is refused
    // too.
    for (const std::string& name : given) {
        const bool forPictures = name == "--at" || name == "--out" || name == "--format";
        if (record.kind != RecordOptions::Kind::None && forPictures) {
            error = name + " writes pictures and cannot be used with --record";
            return false;
        }
        if (record.kind == RecordOptions::Kind::None && IsRecordOption(name)) {
            error = name + " needs --record FILE";
            return false;
        }
    }
    // A run that writes pictures has nothing more to check; the rest concerns the span.
    if (record.kind == RecordOptions::Kind::None) return true;
    if (!record.to) {
        error = "--record needs --to T1, the end of the recording";
        return false;
    }
    // Equal ends pass: the recording then has the one frame that RecordMoments gives for an empty
    // span.
    if (*record.to < record.from) {
        error = "--to " + std::to_string(*record.to) + " is before --from " +
                std::to_string(record.from);
        return false;
    }
    // Every moment of the span is planned before the run; past this many the
    // plan alone would need a large share of the memory, and no file of that
    // many frames is of use.
    constexpr uint64_t MostFrames = 10'000'000;
    // The check above keeps this subtraction from wrapping round.
    const uint64_t span = *record.to - record.from;
    // The product is formed in 64 bits. The result is never below the number of moments
    // RecordMoments makes: 10000 ms at 30 a second gives 301 here and 300 there. At 50 a second
    // the limit is reached just short of 200,000 seconds.
    const uint64_t frames = span * static_cast<uint64_t>(record.fps) / 1000 + 1;
    if (frames > MostFrames) {
        error = "--from " + std::to_string(record.from) + " --to " + std::to_string(*record.to) +
                " at --fps " + std::to_string(record.fps) + " is " + std::to_string(frames) +
                " frames; a recording holds at most " + std::to_string(MostFrames);
        return false;
    }
    return true;
}

}  // namespace

// Stops at the first bad argument, with `error` set and no options returned. A repeated option
// replaces the earlier one, so of two --at lists the second counts alone.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error)
{
    RenderOptions options;
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // --help and --version take no value and do not end the walk. A bad argument after them is
        // still an error, because main looks at these flags only once parsing has succeeded.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--version") {
            options.version = true;
            continue;
        }
        // Everything from here on is an option with a value, so a lone "--", a single dash or a
        // bare word is refused.
        if (name.rfind("--", 0) != 0 || name.size() == 2) {
            error = "unexpected argument '" + name + "' (see --help)";
            return std::nullopt;
        }
        // Tested before the name is looked up, so an unknown option at the very end is reported as
        // needing a value.
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like and steps over it, which lets `--record
        // -` name standard output.
        const std::string& value = args[++i];
        given.push_back(name);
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
            // Only an empty name is refused here; main tests whether the file can be read.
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
            // Stored before `good` is looked at. A wrong word is stored as Png, but the options
            // are then dropped with the error. The device below works the same way, with Palette
            // as the fallback.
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
        } else if (IsRecordOption(name)) {
            // RecordOption fills in `expected` itself, since the text differs between its options.
            good = RecordOption(name, value, options.record, expected);
        } else {
            error = "unknown option '" + name + "' (see --help)";
            return std::nullopt;
        }
        // The single place where a bad value becomes a message, for example "--fps: expected
        // frames a second from 1 to 50, got '60'". Each branch above has to set both `good` and
        // `expected`.
        if (!good) {
            error = name + ": expected " + expected + ", got '" + value + "'";
            return std::nullopt;
        }
    }
    // Runs last because it needs every option: --to may come before --record on the command line.
    if (!CheckRecording(options, given, error)) return std::nullopt;
    return options;
}
