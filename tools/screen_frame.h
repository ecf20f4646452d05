// One sample of the screen as a recording sees it, and what the recording's
// writers (GIF, YUV4MPEG2) do with a sequence of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/display.h"

struct ScreenFrame {
    int width;
    int height;
    const std::vector<uint8_t>& pixels;  // system-palette entries, rows from the top
    const std::array<display::Rgb, display::SystemPaletteSize>& palette;
    uint64_t moment;  // milliseconds after the start
    // False only when the screen is certainly what the previous frame showed
    // (neither pixels nor colours moved); true may still mean the same picture.
    bool maybeChanged;
};

// The colour of every pixel as 0xRRGGBB, for comparing pictures by what they show.
void FrameColours(const ScreenFrame& frame, std::vector<uint32_t>& colours);

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // The screen at the next moment; false when writing failed (see Error).
    virtual bool Add(const ScreenFrame& frame) = 0;
    // The recording ends at `end` (milliseconds after the start, not before the last frame).
    virtual bool Finish(uint64_t end) = 0;
    virtual std::string Error() const = 0;

    // What the writer has put into its file so far.
    uint64_t FramesWritten() const { return frames_; }
    uint64_t BytesWritten() const { return bytes_; }

protected:
    uint64_t frames_ = 0;
    uint64_t bytes_ = 0;
};
