#include "tools/gif_recording.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "tools/gif_lzw.h"

namespace {

constexpr int LongestDelay = 65535;  // centiseconds a frame's delay field holds
constexpr int ShortestDelay = 2;     // players show shorter delays as 10
constexpr int NoTransparency = -1;

void Little(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

}  // namespace

// Packs each pixel's colour as 0xRRGGBB, so 255, 64, 0 becomes 0xFF4000. Comparing these instead
// of the entries catches a palette step that leaves the pixels alone, and treats two entries of
// equal colour as the same.
void FrameColours(const ScreenFrame& frame, std::vector<uint32_t>& colours)
{
    std::array<uint32_t, display::SystemPaletteSize> packed;
    for (int i = 0; i < display::SystemPaletteSize; ++i) {
        const display::Rgb& rgb = frame.palette[i];
        packed[i] = uint32_t{rgb.red} << 16 | uint32_t{rgb.green} << 8 | rgb.blue;
    }
    colours.resize(frame.pixels.size());
    for (size_t i = 0; i < frame.pixels.size(); ++i) colours[i] = packed[frame.pixels[i]];
}

uint64_t GifSizeBound(uint64_t frames, int width, int height)
{
    constexpr uint64_t Header = 6 + 7 + 19 + 1;             // signature, screen, loop, trailer
    constexpr uint64_t FrameHeader = 8 + 10 + 3 * 256 + 2;  // control, place, table, ends
    // 9.1 bits a pixel: 9 and the sub-blocks' lengths and the clear codes.
    const uint64_t data =
        (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 91 + 79) / 80;
    return Header + frames * (FrameHeader + data);
}

GifRecording::GifRecording(FILE* file, int width, int height, uint64_t start, uint64_t end)
    : file_(file), width_(width), height_(height), start_(start), end_(end)
{
}

// Milliseconds since start_ in hundredths of a second, rounded to nearest. Moments 0, 33, 67 and
// 100 after the start give 0, 3, 7 and 10, hence delays of 3, 4 and 3. The subtraction is
// unsigned, so `moment` must not lie before start_.
int GifRecording::Centiseconds(uint64_t moment) const
{
    // Each frame's start rounded on its own, so the delays' sum stays within
    // 5 ms of the span however many frames there are.
    return static_cast<int>(std::min<uint64_t>((moment - start_ + 5) / 10, INT32_MAX));
}

bool GifRecording::Flush()
{
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) {
        error_ = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    bytes_ += pending_.size();
    pending_.clear();
    return true;
}

bool GifRecording::Begin()
{
    begun_ = true;
    pending_ = "GIF89a";
    Little(pending_, width_);
    Little(pending_, height_);
    // No global colour table (every frame brings the screen's own), 8 bits of
    // colour resolution, no background or aspect ratio.
    pending_ += {'\x70', '\0', '\0'};
    // Loop for ever.
    pending_ += "\x21\xFF\x0BNETSCAPE2.0";
    pending_ += {'\x03', '\x01', '\0', '\0', '\0'};
    return Flush();
}

// True also for a picture that is left out: one flagged as unchanged, one with the same colours as
// the held one, or one too near the end. With the end at 1000 ms, a change at 985 ms rounds to 99
// of 100 and is dropped.
bool GifRecording::Add(const ScreenFrame& frame)
{
    if (!error_.empty()) return false;
    if (!begun_ && !Begin()) return false;
    if (held_) {
        if (!frame.maybeChanged) return true;
        // A change too close to the end to be shown as briefly as it lasts:
        // the picture before it lasts to the end instead.
        if (Centiseconds(end_) - Centiseconds(frame.moment) < ShortestDelay) return true;
        std::vector<uint32_t> colours;
        FrameColours(frame, colours);
        if (colours == picture_.colours) return true;
        // Must come before picture_ is overwritten, since it is the old picture that gets written,
        // lasting until the new one's moment.
        if (!WriteHeld(frame.moment)) return false;
        picture_.colours = std::move(colours);
    } else {
        FrameColours(frame, picture_.colours);
    }
    picture_.pixels = frame.pixels;
    picture_.palette = frame.palette;
    picture_.moment = frame.moment;
    held_ = true;
    return true;
}

bool GifRecording::Finish(uint64_t end)
{
    if (!error_.empty()) return false;
    if (!begun_ && !Begin()) return false;
    if (held_ && !WriteHeld(std::max(end, picture_.moment))) return false;
    held_ = false;
    pending_ += '\x3B';  // the trailer
    return Flush();
}

// Writes the held picture to last until `until`.
bool GifRecording::WriteHeld(uint64_t until)
{
    // Longer than one delay holds: the same pixel again for the rest, in parts
    // none of which is too short to show.
    const auto part = [](int left) {
        const int most = std::min(left, LongestDelay);
        return left - most > 0 && left - most < ShortestDelay ? most - ShortestDelay : most;
    };
    int delay = Centiseconds(until) - Centiseconds(picture_.moment);
    WriteChange(part(delay));
    ++frames_;
    for (delay -= part(delay); delay > 0; delay -= part(delay)) {
        rect_.assign(1, picture_.pixels[0]);
        WriteFrame(0, 0, 1, 1, rect_, NoTransparency, part(delay));
        ++frames_;
    }
    shown_ = picture_.colours;
    return Flush();
}

// The held picture over what the frames so far show, as the smaller of the
// changed rectangle as it is and with its unchanged pixels transparent.
void GifRecording::WriteChange(int delay)
{
    if (shown_.empty()) {
        WriteFrame(0, 0, width_, height_, picture_.pixels, NoTransparency, delay);
        return;
    }

    int left = width_, right = -1, top = height_, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        const uint32_t* now = picture_.colours.data() + static_cast<size_t>(y) * width_;
        const uint32_t* before = shown_.data() + static_cast<size_t>(y) * width_;
        int x = 0;
        while (x < width_ && now[x] == before[x]) ++x;
        if (x == width_) continue;
        int last = width_ - 1;
        while (now[last] == before[last]) --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) left = right = top = bottom = 0;  // nothing new: one pixel carries the delay
    const int width = right - left + 1;
    const int height = bottom - top + 1;

    rect_.resize(static_cast<size_t>(width) * height);
    std::array<bool, display::SystemPaletteSize> used{};
    size_t unchanged = 0;
    for (int y = 0; y < height; ++y) {
        const size_t from = static_cast<size_t>(top + y) * width_ + left;
        for (int x = 0; x < width; ++x) {
            const uint8_t entry = picture_.pixels[from + x];
            rect_[static_cast<size_t>(y) * width + x] = entry;
            if (picture_.colours[from + x] == shown_[from + x]) {
                ++unchanged;
            } else {
                used[entry] = true;
            }
        }
    }
    const size_t begin = pending_.size();
    WriteFrame(left, top, width, height, rect_, NoTransparency, delay);
    const auto* const spare = std::find(used.begin(), used.end(), false);
    if (unchanged == 0 || spare == used.end()) return;

    const std::string opaque = pending_.substr(begin);
    pending_.resize(begin);
    const int transparent = static_cast<int>(spare - used.begin());
    for (int y = 0; y < height; ++y) {
        const size_t from = static_cast<size_t>(top + y) * width_ + left;
        for (int x = 0; x < width; ++x) {
            if (picture_.colours[from + x] == shown_[from + x]) {
                rect_[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(transparent);
            }
        }
    }
    WriteFrame(left, top, width, height, rect_, transparent, delay);
    if (pending_.size() - begin > opaque.size()) {
        pending_.resize(begin);
        pending_ += opaque;
    }
}

// A frame: its graphics control (drawn over what is there, for `delay`
// centiseconds), its place, the screen's colours as its local table, and the
// first width x height of `pixels`.
void GifRecording::WriteFrame(int left, int top, int width, int height,
                              const std::vector<uint8_t>& pixels, int transparent, int delay)
{
    constexpr int DrawOver = 1;  // disposal: leave the frame in place
    pending_ += {'\x21', '\xF9', '\x04'};
    pending_ += static_cast<char>(DrawOver << 2 | (transparent != NoTransparency ? 1 : 0));
    Little(pending_, delay);
    pending_ += static_cast<char>(transparent != NoTransparency ? transparent : 0);
    pending_ += '\0';
    pending_ += '\x2C';
    Little(pending_, left);
    Little(pending_, top);
    Little(pending_, width);
    Little(pending_, height);
    pending_ += '\x87';  // a local colour table of 2^(7+1) entries, not interlaced
    for (const display::Rgb& colour : picture_.palette) {
        pending_ += {static_cast<char>(colour.red), static_cast<char>(colour.green),
                     static_cast<char>(colour.blue)};
    }
    pending_ += ImageData(pixels, static_cast<size_t>(width) * static_cast<size_t>(height));
}

// The compressed data of the first `count` pixels, from the pixels encoded
// last where they are the same.
const std::string& GifRecording::ImageData(const std::vector<uint8_t>& pixels, size_t count)
{
    for (const Encoded& before : encoded_) {
        if (before.pixels.size() == count &&
            std::equal(before.pixels.begin(), before.pixels.end(), pixels.begin()))
            return before.data;
    }
    Encoded& kept = encoded_[nextEncoded_];
    nextEncoded_ = (nextEncoded_ + 1) % encoded_.size();
    kept.pixels.assign(pixels.begin(), pixels.begin() + static_cast<ptrdiff_t>(count));
    kept.data.clear();
    AppendGifImageData(kept.pixels.data(), count, kept.data);
    return kept.data;
}
