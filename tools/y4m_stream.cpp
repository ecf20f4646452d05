/*
 * Turns palette frames into a YUV4MPEG2 stream on a file the caller owns. The first Add writes the
 * header, and each Add then writes one frame from planes_, which is rebuilt only when the screen
 * may have changed. The first error is kept in error_ and makes later calls to Add and Finish fail
 * at once.
 */
#include "tools/y4m_stream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

Ycbcr ToYcbcr(display::Rgb colour)
{
    const int32_t r = colour.red, g = colour.green, b = colour.blue;
    // Each row of weights sums to 65536 (Y) or 0 (Cb, Cr); the offsets keep
    // the sums positive, so the shifts round to nearest.
    const int32_t y = (19595 * r + 38470 * g + 7471 * b + 32768) >> 16;
    // Only the top needs a clamp: pure red gives Cr 16777216 >> 16 = 256, one too many for a byte,
    // while the lowest value, Cb of pure yellow, is 1.
    const int32_t cb = (-11059 * r - 21709 * g + 32768 * b + (128 << 16) + 32768) >> 16;
    const int32_t cr = (32768 * r - 27439 * g - 5329 * b + (128 << 16) + 32768) >> 16;
    return Ycbcr{static_cast<uint8_t>(y), static_cast<uint8_t>(std::min(cb, 255)),
                 static_cast<uint8_t>(std::min(cr, 255))};
}

Y4mStream::Y4mStream(FILE* file, int width, int height, int fps)
    : file_(file), width_(width), height_(height), fps_(fps)
{
}

bool Y4mStream::Write(const void* bytes, size_t size)
{
    if (std::fwrite(bytes, 1, size, file_) == size) {
        bytes_ += size;
        return true;
    }
    error_ = std::strerror(errno != 0 ? errno : EIO);
    return false;
}

bool Y4mStream::Add(const ScreenFrame& frame)
{
    if (!error_.empty()) return false;
    if (!begun_) {
        begun_ = true;
        char header[160];
        const int length = std::snprintf(header, sizeof header,
                                         "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C444 XCOLORRANGE=FULL "
                                         "XMATRIX=BT601\n",
                                         width_, height_, fps_);
        if (!Write(header, static_cast<size_t>(length))) return false;
    }
    const size_t area = frame.pixels.size();
    if (frame.maybeChanged || planes_.empty()) {
        std::array<Ycbcr, display::SystemPaletteSize> table;
        for (int i = 0; i < display::SystemPaletteSize; ++i) table[i] = ToYcbcr(frame.palette[i]);
        // Three full planes in a row: at 640x480 Cb starts at 307200, Cr at 614400, and the frame
        // takes 921600 bytes.
        planes_.resize(area * 3);
        uint8_t* y = planes_.data();
        uint8_t* cb = y + area;
        uint8_t* cr = cb + area;
        for (size_t i = 0; i < area; ++i) {
            const Ycbcr& colour = table[frame.pixels[i]];
            y[i] = colour.y;
            cb[i] = colour.cb;
            cr[i] = colour.cr;
        }
    }
    if (!Write("FRAME\n", 6) || !Write(planes_.data(), planes_.size())) return false;
    ++frames_;
    return true;
}

bool Y4mStream::Finish(uint64_t)
{
    // The end time goes unused because the header's fixed rate already times the frames; the flush
    // brings out write errors that buffering has hidden so far.
    if (!error_.empty()) return false;
    if (std::fflush(file_) == 0) return true;
    error_ = std::strerror(errno != 0 ? errno : EIO);
    return false;
}
