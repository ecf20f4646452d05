// An animated GIF of the screen, written with giflib: a frame whenever the
// picture changed, each with a local colour table of the screen's 256 system
// entries so that every pixel keeps its exact colour, delays in centiseconds
// rounded from the start so that their error never adds up, looping forever.
// A frame stores only the rectangle that changed since the one before, and
// marks unchanged pixels in it transparent when that encodes smaller.
#pragma once

#include <gif_lib.h>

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
    ~GifRecording() override;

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
    bool WriteFrame(int left, int top, int width, int height, const std::vector<uint8_t>& pixels,
                    int transparent, int delay);
    bool WriteChange(int delay);
    bool Reuse(int left, int top, int width, int height, const std::vector<uint8_t>& pixels,
               const GifByteType* control,
               const std::array<GifColorType, display::SystemPaletteSize>& colours);
    bool Flush();
    bool Failed(const char* what);
    int Centiseconds(uint64_t moment) const;

    FILE* file_;
    int width_;
    int height_;
    uint64_t start_;
    uint64_t end_;
    GifFileType* gif_ = nullptr;
    std::string bytes_;  // encoded, not yet in the file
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
