// An animated GIF of the screen: a frame whenever the picture changed, each
// with a local colour table of the screen's 256 system entries so that every
// pixel keeps its exact colour, delays in centiseconds rounded from the start
// so that their error never adds up, looping forever. A frame stores only the
// rectangle that changed since the one before, and marks unchanged pixels in
// it transparent when that encodes smaller; its pixels are compressed as
// tools/gif_lzw.h says, and the data of pixels encoded before is used again
// (a palette step leaves the pixels as they were and changes the table alone).
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/screen_frame.h"

class GifRecording : public FrameSink {
public:
    // Writes to `file` (kept open); `start` is the moment of the first frame,
    // `end` the one Finish will be given.
    GifRecording(FILE* file, int width, int height, uint64_t start, uint64_t end);

    bool Add(const ScreenFrame& frame) override;
    bool Finish(uint64_t end) override;
    std::string Error() const override { return error_; }

private:
    struct Picture {
        std::vector<uint8_t> pixels;
        std::array<display::Rgb, display::SystemPaletteSize> palette;
        std::vector<uint32_t> colours;
        uint64_t moment = 0;
    };

    bool Begin();
    bool WriteHeld(uint64_t until);
    void WriteFrame(int left, int top, int width, int height, const std::vector<uint8_t>& pixels,
                    int transparent, int delay);
    void WriteChange(int delay);
    const std::string& ImageData(const std::vector<uint8_t>& pixels, size_t count);
    bool Flush();
    int Centiseconds(uint64_t moment) const;

    FILE* file_;
    int width_;
    int height_;
    uint64_t start_;
    uint64_t end_;
    std::string pending_;  // written, not yet in the file
    bool begun_ = false;
    bool held_ = false;            // a picture waits for its delay
    Picture picture_;              // the last picture added
    std::vector<uint32_t> shown_;  // what the frames written so far show
    std::vector<uint8_t> rect_;
    // The last two pixel sequences encoded and their compressed data: a palette
    // step leaves the pixels as they were, and the data depends on them alone.
    struct Encoded {
        std::vector<uint8_t> pixels;
        std::string data;
    };
    std::array<Encoded, 2> encoded_;
    size_t nextEncoded_ = 0;
    std::string error_;
};

// About the most bytes a GIF of `frames` frames of width x height takes: each
// frame about 9 bits a pixel, what the encoder gives a picture with nothing
// that repeats, and its colour table. A picture that repeats itself takes less.
uint64_t GifSizeBound(uint64_t frames, int width, int height);
