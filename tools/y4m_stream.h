// A YUV4MPEG2 stream of the screen for video tools: a frame for every sample,
// 4:4:4 so that any size needs no padding, BT.601 full range (said in the
// header's X parameters).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/screen_frame.h"

class Y4mStream : public FrameSink {
public:
    // Writes to `file` (kept open) at `fps` frames a second.
    Y4mStream(FILE* file, int width, int height, int fps);

    bool Add(const ScreenFrame& frame) override;
    bool Finish(uint64_t end) override;
    std::string Error() const override { return error_; }

private:
    bool Write(const void* bytes, size_t size);

    FILE* file_;
    int width_;
    int height_;
    int fps_;
    bool begun_ = false;
    std::vector<uint8_t> planes_;  // Y, then Cb, then Cr of the last frame
    std::string error_;
};

// BT.601 full range in 16-bit fixed point, rounded to nearest.
struct Ycbcr {
    uint8_t y, cb, cr;
};
Ycbcr ToYcbcr(display::Rgb colour);
