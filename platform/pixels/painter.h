// How one window turns its part of the layer's screen into 32-bit pixels of
// its own format: the colour table, built again when the colours move; the
// way of converting (the chosen one, or the pair table's for a held picture
// that suits it); and, on the cover, the layer's dialogs drawn magnified on a
// dense screen (magnified.h) with the rows they need. Arithmetic on the
// frame's data only: the window's pixels are memory the caller owns.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/pixels/convert.h"
#include "platform/pixels/frame_parts.h"
#include "platform/pixels/magnified.h"
#include "platform/pixels/scale.h"

namespace pixels {

// Where a pixel's channels are: each mask's bits, from its lowest set bit up.
struct PixelMasks {
    uint32_t red = 0x00FF0000;
    uint32_t green = 0x0000FF00;
    uint32_t blue = 0x000000FF;
    uint32_t opaque = 0;  // bits always set (an alpha channel, all opaque)
    bool operator==(const PixelMasks&) const = default;
};
uint32_t PixelOf(const display::Rgb& colour, const PixelMasks& masks);

// A frame's part `shown` mostly of one colour (the black a saver starts
// with, perhaps with its first rows): the colour, and the rows (of the part)
// from the first to the last that are not all of it.
struct MostlyOneColour {
    uint8_t index = 0;
    int top = 0;
    int bottom = 0;
};
// Nothing when more than half the rows are of other colours, or the part
// does not lie wholly on the screen.
std::optional<MostlyOneColour> FindOneColour(const DisplayFrame& frame, const Area& shown);

class Painter {
public:
    // `magnifies`: the window is the cover, over which dialogs are magnified.
    explicit Painter(bool magnifies) : magnifies_(magnifies) {}

    // Takes the frame that `change` says how it differs from the last one
    // painted: the way of converting is chosen, and the rows to convert grow
    // by what the magnified dialogs need (rows of the window, top to bottom).
    // (The scale's sources and the monitors matter to the cover only.)
    FrameChange Begin(const DisplayFrame& frame, const Area& shown, FrameChange change,
                      const scale::Sources& sources = {}, const MonitorLayout& monitors = {});
    // Converts the window's rows top to bottom - 1 (row `top` at `firstRow`,
    // `width` pixels of `pitch` bytes a row), the dialogs drawn over them.
    ConvertStats Paint(void* firstRow, int pitch, int width, int top, int bottom);
    // An index's pixel in the frame begun last.
    uint32_t Pixel(uint8_t index);
    void SetMasks(const PixelMasks& masks);

    // The layer's point for a screen point over a dialog shown magnified.
    POINT ToLayer(POINT at) const { return pixels::ToLayer(dialogs_, at); }

private:
    void ChoosePath(bool held, bool all);
    const PixelTable& Table();

    bool magnifies_ = false;
    PixelMasks masks_;
    const DisplayFrame* frame_ = nullptr;  // the frame begun last, valid until the next
    Area shown_;
    PixelTable table_{};
    bool tableValid_ = false;
    ConvertPath path_ = ChosenConvertPath();
    bool pairsJudged_ = false;  // for the picture shown in pairsArea_
    bool pairsSuit_ = false;
    Area pairsArea_;
    std::vector<Magnified> dialogs_;  // as painted last
};

}  // namespace pixels
