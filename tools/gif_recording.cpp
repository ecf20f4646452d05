/*
 * Turns a sequence of screen pictures into GIF frames, running one picture behind: a frame's delay
 * is written ahead of its pixels, so a picture is held until the next different one, or the end,
 * tells how long it lasted. Add and Finish then send it through WriteHeld, WriteChange and
 * WriteFrame, which copies earlier compressed data through Reuse or has giflib encode it. Encoded
 * bytes gather in bytes_, where a frame can still be measured and cut back, and Flush moves them
 * to the file. The first failure stays in error_ and makes later calls to Add and Finish return
 * false.
 */
#include "tools/gif_recording.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace {

constexpr int LongestDelay = 65535;  // centiseconds a frame's delay field holds
constexpr int ShortestDelay = 2;     // players show shorter delays as 10

// GifErrorString gives null for codes it does not know, such as the 0 that Failed passes when
// there is no handle; a null must not reach the string concatenations.
const char* Reason(int code)
{
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "unknown error";
}

// The output callback given to EGifOpen, with bytes_ as UserData. It reports the full length
// because giflib takes a smaller count as a write error.
int Collect(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    return length;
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

GifRecording::GifRecording(FILE* file, int width, int height, uint64_t start, uint64_t end)
    : file_(file), width_(width), height_(height), start_(start), end_(end)
{
}

// Finish clears gif_, so this closes a recording that was begun but not finished. Closing may
// still append to bytes_, which outlives this body; those bytes are not written to the file.
GifRecording::~GifRecording()
{
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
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

// Keeps the first error, and returns false so that a caller can report and leave in one statement.
bool GifRecording::Failed(const char* what)
{
    if (error_.empty()) {
        error_ = std::string(what) + ": " + Reason(gif_ != nullptr ? gif_->Error : 0);
    }
    return false;
}

// Empties bytes_ into the file. WriteChange and WriteFrame keep offsets into bytes_, so this must
// not run while a frame is being built.
bool GifRecording::Flush()
{
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) {
        error_ = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    bytes_.clear();
    return true;
}

bool GifRecording::Begin()
{
    begun_ = true;
    int status = 0;
    gif_ = EGifOpen(&bytes_, Collect, &status);
    if (gif_ == nullptr) {
        error_ = std::string("cannot start the GIF: ") + Reason(status);
        return false;
    }
    // Extensions need the 89a format, and the signature goes out with the screen descriptor, so
    // the version has to be set before it.
    EGifSetGifVersion(gif_, true);
    // No global colour table: every frame brings the screen's own.
    if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) == GIF_ERROR) {
        return Failed("GIF screen");
    }
    // Loop for ever.
    static const GifByteType application[] = "NETSCAPE2.0";
    // The sub-block's id, then the repeat count with its low byte first; a count of zero means
    // without end.
    static const GifByteType loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, application) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
        return Failed("GIF loop");
    }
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
    // The larger of the two moments keeps the delay from going negative when `end` lies before the
    // held picture.
    if (held_ && !WriteHeld(std::max(end, picture_.moment))) return false;
    held_ = false;
    int status = 0;
    const int closed = EGifCloseFile(gif_, &status);
    // The handle is gone after closing, so the destructor must not close it again, and the error
    // comes from `status`. Closing also adds the GIF trailer to bytes_, hence the last Flush.
    gif_ = nullptr;
    if (closed == GIF_ERROR) {
        error_ = std::string("GIF end: ") + Reason(status);
        return false;
    }
    return Flush();
}

// Writes the held picture to last until `until`.
bool GifRecording::WriteHeld(uint64_t until)
{
    // Longer than one delay holds: the same pixel again for the rest, in parts
    // none of which is too short to show.
    const auto part = [](int left) {
        // A delay of 65537 splits into 65535 and 2, but 65536 would leave 1, so it becomes 65533
        // and 3.
        const int most = std::min(left, LongestDelay);
        return left - most > 0 && left - most < ShortestDelay ? most - ShortestDelay : most;
    };
    int delay = Centiseconds(until) - Centiseconds(picture_.moment);
    if (!WriteChange(part(delay))) return false;
    for (delay -= part(delay); delay > 0; delay -= part(delay)) {
        rect_.assign(1, picture_.pixels[0]);
        if (!WriteFrame(0, 0, 1, 1, rect_, NO_TRANSPARENT_COLOR, part(delay))) return false;
    }
    // Updated after the frames are written, because WriteChange compares against the earlier
    // state. It is a copy, as Add still needs picture_.colours for its next comparison.
    shown_ = picture_.colours;
    return Flush();
}

// The held picture over what the frames so far show, as the smaller of the
// changed rectangle as it is and with its unchanged pixels transparent.
bool GifRecording::WriteChange(int delay)
{
    // Nothing has been written yet, so the first frame has to cover the whole screen.
    if (shown_.empty()) {
        return WriteFrame(0, 0, width_, height_, picture_.pixels, NO_TRANSPARENT_COLOR, delay);
    }

    // The bounds start inside out, so the first changed row sets them. Changes at (3,2) and (7,5)
    // give left 3, right 7, top 2, bottom 5: a rectangle of 5 by 4.
    int left = width_, right = -1, top = height_, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        const uint32_t* now = picture_.colours.data() + static_cast<size_t>(y) * width_;
        const uint32_t* before = shown_.data() + static_cast<size_t>(y) * width_;
        int x = 0;
        while (x < width_ && now[x] == before[x]) ++x;
        if (x == width_) continue;
        // Needs no lower bound: pixel x is known to differ, so the scan stops there at the latest.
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
    // Marks the entries that changed pixels need. An entry found in unchanged pixels alone may
    // still serve as the transparent one, since those pixels are all replaced by it.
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
    const size_t begin = bytes_.size();
    if (!WriteFrame(left, top, width, height, rect_, NO_TRANSPARENT_COLOR, delay)) return false;
    const auto spare = std::find(used.begin(), used.end(), false);
    if (unchanged == 0 || spare == used.end()) return true;

    // Sets the opaque encoding aside and cuts bytes_ back to try the transparent one in its place.
    // The shorter stays, and on a tie the transparent one.
    const std::string opaque = bytes_.substr(begin);
    bytes_.resize(begin);
    const int transparent = static_cast<int>(spare - used.begin());
    for (int y = 0; y < height; ++y) {
        const size_t from = static_cast<size_t>(top + y) * width_ + left;
        for (int x = 0; x < width; ++x) {
            if (picture_.colours[from + x] == shown_[from + x]) {
                rect_[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(transparent);
            }
        }
    }
    if (!WriteFrame(left, top, width, height, rect_, transparent, delay)) return false;
    if (bytes_.size() - begin > opaque.size()) {
        bytes_.resize(begin);
        bytes_ += opaque;
    }
    return true;
}

bool GifRecording::WriteFrame(int left, int top, int width, int height,
                              const std::vector<uint8_t>& pixels, int transparent, int delay)
{
    GraphicsControlBlock control{};
    // Later frames store just a changed rectangle, so what is already drawn has to remain under
    // and around it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);

    std::array<GifColorType, display::SystemPaletteSize> colours;
    for (int i = 0; i < display::SystemPaletteSize; ++i) {
        colours[i] = GifColorType{picture_.palette[i].red, picture_.palette[i].green,
                                  picture_.palette[i].blue};
    }
    if (Reuse(left, top, width, height, pixels, extension, colours)) return true;

    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR) {
        return Failed("GIF frame");
    }
    ColorMapObject map{display::SystemPaletteSize, 8, false, colours.data()};
    const size_t descriptor = bytes_.size();
    if (EGifPutImageDesc(gif_, left, top, width, height, false, &map) == GIF_ERROR) {
        return Failed("GIF frame");
    }
    // EGifPutLine wants a writable row, while `pixels` is const.
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width, width, row.begin());
        if (EGifPutLine(gif_, row.data(), width) == GIF_ERROR) return Failed("GIF frame");
    }
    // Kept only when laid out as Reuse writes it: the descriptor, the table, then the data.
    const size_t data = descriptor + 10 + 3 * display::SystemPaletteSize;
    if (bytes_.size() <= data || bytes_[descriptor] != '\x2C' || bytes_[descriptor + 9] != '\x87') {
        return true;
    }
    // The older of the two slots is overwritten, so the opaque and transparent encodings of one
    // change can both be kept.
    Encoded& kept = encoded_[nextEncoded_];
    nextEncoded_ = (nextEncoded_ + 1) % encoded_.size();
    kept.pixels.assign(pixels.begin(), pixels.begin() + static_cast<ptrdiff_t>(width) * height);
    kept.data.assign(bytes_, data);
    return true;
}

// Writes the frame with the compressed data of the same pixels encoded before,
// if there is such: the blocks around it are laid out as giflib lays them out.
bool GifRecording::Reuse(int left, int top, int width, int height,
                         const std::vector<uint8_t>& pixels, const GifByteType* control,
                         const std::array<GifColorType, display::SystemPaletteSize>& colours)
{
    // Width and height are not compared: the compressed data is one run of pixels, and the shape
    // stands in the descriptor, so 2 by 6 can reuse 3 by 4. On false bytes_ is untouched, and
    // WriteFrame goes on to encode.
    const size_t count = static_cast<size_t>(width) * height;
    const auto same = [&](const Encoded& e) {
        return e.pixels.size() == count &&
               std::equal(e.pixels.begin(), e.pixels.end(), pixels.begin());
    };
    const auto found = std::find_if(encoded_.begin(), encoded_.end(), same);
    if (found == encoded_.end()) return false;

    // GIF numbers are two bytes, low one first: 300 becomes 0x2C, 0x01.
    const auto little = [this](int value) {
        bytes_ += static_cast<char>(value & 0xFF);
        bytes_ += static_cast<char>(value >> 8 & 0xFF);
    };
    bytes_ += {'\x21', static_cast<char>(GRAPHICS_EXT_FUNC_CODE), 4};
    bytes_.append(reinterpret_cast<const char*>(control), 4);
    bytes_ += '\0';
    bytes_ += '\x2C';  // image descriptor
    little(left);
    little(top);
    little(width);
    little(height);
    bytes_ += '\x87';  // a local colour table of 2^(7+1) entries, not interlaced
    for (const GifColorType& colour : colours) {
        bytes_ += {static_cast<char>(colour.Red), static_cast<char>(colour.Green),
                   static_cast<char>(colour.Blue)};
    }
    bytes_ += found->data;
    return true;
}
