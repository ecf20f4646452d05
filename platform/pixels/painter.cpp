/*
 * Turns a window's part of an 8-bit indexed frame into 32-bit pixels through a table of 256
 * colours. Begin has to come first: it stores the frame, the area and the way of converting, which
 * Paint and Pixel then read. The table is built on first use after the masks change or a whole
 * conversion begins. Only a pointer to the frame is kept, so the frame must outlive the calls that
 * follow its Begin.
 */
#include "platform/pixels/painter.h"

#include <bit>
#include <chrono>
#include <cstring>

#include "platform/pixels/convert_rows.h"
#include "platform/rgb.h"

namespace pixels {

namespace {

// Keeps the value's top bits for a mask under 8 bits wide and moves them up to the mask's lowest
// bit. Mask 0xF800 has 5 bits at shift 11: 200 >> 3 is 25, giving 0xC800.
uint32_t Channel(uint8_t value, uint32_t mask)
{
    // An empty mask would give a shift of 32, which is undefined for a 32-bit value.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const uint32_t scaled =
        bits >= 8 ? static_cast<uint32_t>(value) << (bits - 8) : uint32_t{value} >> (8 - bits);
    return (scaled << shift) & mask;
}

// Whether the part lies wholly on the frame's screen.
bool OnScreen(const DisplayFrame& frame, const Area& shown)
{
    return shown.x >= 0 && shown.y >= 0 && shown.x + shown.w <= frame.width &&
           shown.y + shown.h <= frame.height;
}

const uint8_t* ShownIndices(const DisplayFrame& frame, const Area& shown)
{
    return rows::Source(frame.pixels, frame.width, shown.y) + shown.x;
}

uint64_t NowMicros()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

std::vector<RECT> WindowPlaces(const DisplayFrame& frame)
{
    std::vector<RECT> places;
    for (const FrameWindow& window : frame.windows) places.push_back(window.place);
    return places;
}

}  // namespace

uint32_t PixelOf(const display::Rgb& colour, const PixelMasks& masks)
{
    return Channel(colour.red, masks.red) | Channel(colour.green, masks.green) |
           Channel(colour.blue, masks.blue) | masks.opaque;
}

std::optional<MostlyOneColour> FindOneColour(const DisplayFrame& frame, const Area& shown)
{
    if (shown.w <= 0 || shown.h <= 0 || !OnScreen(frame, shown)) return std::nullopt;
    const auto width = static_cast<size_t>(shown.w);
    auto row = [&](int y) { return rows::Source(ShownIndices(frame, shown), frame.width, y); };
    // The colour of the last row's first pixel; a row is of it when it
    // starts with it and equals itself shifted by one pixel.
    const uint8_t index = row(shown.h - 1)[0];
    auto ofIndex = [&](int y) {
        // Equality with itself one pixel on makes every pixel equal its neighbour, and so the
        // first; a width of 1 compares nothing.
        return row(y)[0] == index && std::memcmp(row(y), row(y) + 1, width - 1) == 0;
    };
    int top = 0, bottom = shown.h;
    while (top < bottom && ofIndex(top)) ++top;
    while (bottom > top && ofIndex(bottom - 1)) --bottom;
    // Only the ends were trimmed, so rows of the colour lying between others still count. Of 100
    // rows, 50 left are accepted and 51 are not.
    if (bottom - top > shown.h / 2) return std::nullopt;
    return MostlyOneColour{index, top, bottom};
}

void Painter::SetMasks(const PixelMasks& masks)
{
    if (masks == masks_) return;
    masks_ = masks;
    // The table's pixels were made with the old masks.
    tableValid_ = false;
}

const PixelTable& Painter::Table()
{
    if (!tableValid_) {
        const auto& palette = *frame_->palette;
        for (int i = 0; i < display::SystemPaletteSize; ++i)
            table_[static_cast<size_t>(i)] = PixelOf(palette[static_cast<size_t>(i)], masks_);
        tableValid_ = true;
    }
    return table_;
}

uint32_t Painter::Pixel(uint8_t index) { return Table()[index]; }

// A picture being painted goes the chosen way. One held (no pixel changed
// since the last frame) is judged once, as the pair table's way pays for most
// pictures but not for finely grained ones; only whole conversions take it.
void Painter::ChoosePath(bool held, bool all)
{
    // The judgement depends on the indices and the area alone, so palette steps of a held picture
    // reuse it.
    if (!held || shown_ != pairsArea_) pairsJudged_ = false;
    if (held && all && !pairsJudged_) {
        pairsSuit_ = OnScreen(*frame_, shown_) &&
                     PairsSuit(ShownIndices(*frame_, shown_), frame_->width, shown_.w, shown_.h);
        pairsJudged_ = true;
        pairsArea_ = shown_;
    }
    path_ = held && pairsJudged_ && pairsSuit_ ? ConvertPath::Pairs : ChosenConvertPath();
}

FrameChange Painter::Begin(const DisplayFrame& frame, const Area& shown, FrameChange change,
                           const scale::Sources& sources, const MonitorLayout& monitors)
{
    frame_ = &frame;
    shown_ = shown;
    // Reads frame_ and shown_, set just above. An empty row range means held, even when convertAll
    // is set.
    ChoosePath(change.top >= change.bottom, change.convertAll);
    // Every colour may have moved when every pixel is converted.
    if (change.convertAll) tableValid_ = false;
    if (!magnifies_) return change;
    std::vector<Magnified> now =
        MagnifiedDialogs(WindowPlaces(frame), frame.width, frame.height, monitors, sources);
    if (now.empty() && dialogs_.empty()) return change;
    if (!change.convertAll) {
        // The change counts window rows, RowsToRedraw screen rows: with shown.y 100, rows 10 to 20
        // go in as 110 to 120. Taking shown.y off both ends afterwards keeps an empty range empty.
        const Rows changed = change.top < change.bottom
                                 ? Rows{change.top + shown.y, change.bottom + shown.y}
                                 : Rows{};
        const Rows redraw = RowsToRedraw(dialogs_, now, changed);
        change.top = redraw.top - shown.y;
        change.bottom = redraw.bottom - shown.y;
    }
    dialogs_ = std::move(now);
    return change;
}

ConvertStats Painter::Paint(void* firstRow, int pitch, int width, int top, int bottom)
{
    if (top >= bottom || frame_ == nullptr) return ConvertStats{};
    const uint64_t start = NowMicros();
    const DisplayFrame& frame = *frame_;
    const PixelTable& table = Table();
    ConvertRegion(frame.pixels, frame.width, frame.height, shown_.x, shown_.y + top, table,
                  PixelOf(display::Rgb{0, 0, 0}, masks_), firstRow, pitch, width, bottom - top,
                  path_);
    // Runs after ConvertRegion, which would otherwise overwrite the dialogs. firstRow holds row
    // top, hence r - top.
    for (int r = top; r < bottom && !dialogs_.empty(); ++r)
        DrawMagnifiedRow(dialogs_, frame.pixels, frame.width, table, shown_.y + r, shown_.x, width,
                         rows::Target(firstRow, pitch, r - top));
    return ConvertStats{NowMicros() - start,
                        static_cast<uint64_t>(width) * static_cast<uint64_t>(bottom - top)};
}

}  // namespace pixels
