/*
 * Keeps a screen of palette indices and builds it from surfaces, with all state in the layer's one
 * record. Drawing goes into a surface's own pixels; the caller then reports the rows it touched,
 * which stamps them with a new pixel version and leaves a band of screen rows due. Compose later
 * copies that band, or the whole screen after a change of stacking or place, into the screen's
 * pixels. Colours take a separate path: they are written into the palette at once, or wait as a
 * pointer to the caller's records until a reader needs them. Changes are found by comparing
 * version stamps with the version a caller saw last.
 */
#include "platform/drawing/display.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/layer_record.h"

namespace display {

namespace {

// The display's part of the layer's record.
State& screen = platform::layer.display;

// The static colours: the first ten and the last ten system entries, the colours
// that black-and-grey controls and the black fill need.
constexpr std::array<Rgb, 2 * StaticColoursLow> StaticColours{{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

// Four-byte records to three-byte colours, four at a time as three words.
void WriteColours(Rgb* out, const BYTE* quads, int count)
{
    // The loop below writes twelve bytes over four Rgb entries, and its shifts assume the first
    // byte of a record is the low byte of its word.
    static_assert(sizeof(Rgb) == 3 && std::endian::native == std::endian::little);
    const auto word = [quads](int i) {
        uint32_t w;
        // Copied bytewise because the records need not be aligned for a 32-bit read.
        std::memcpy(&w, quads + 4 * i, sizeof w);
        return w;
    };
    auto* bytes = reinterpret_cast<BYTE*>(out);
    int i = 0;
    for (; i + 4 <= count; i += 4, bytes += 12) {
        const uint32_t a = word(i), b = word(i + 1), c = word(i + 2), d = word(i + 3);
        // Each record's fourth byte is dropped and the gap closed from the next one: records 10 20
        // 30 xx and 40 50 60 xx (hex) give a first word of 40302010, stored as 10 20 30 40, and 50
        // 60 begin the second.
        const uint32_t packed[3] = {(a & 0xFFFFFFu) | b << 24, (b >> 8 & 0xFFFFu) | c << 16,
                                    (c >> 16 & 0xFFu) | d << 8};
        std::memcpy(bytes, packed, sizeof packed);
    }
    // The one to three records left over when count is not a multiple of four: ten records make
    // two groups and leave two.
    for (; i < count; ++i) out[i] = Rgb{quads[4 * i], quads[4 * i + 1], quads[4 * i + 2]};
}

// Reads the caller's records at this moment, not as they were when handed over, so they must still
// exist. Clearing the count makes a second call do nothing.
void WriteWaitingColours()
{
    if (screen.waitingCount == 0) return;
    WriteColours(&screen.palette[static_cast<size_t>(screen.waitingFirst)], screen.waitingQuads,
                 screen.waitingCount);
    screen.waitingCount = 0;
    screen.waitingQuads = nullptr;
}

}  // namespace

// The pixel and row vectors are sized from the clamped members, so width and height must be
// declared before them. The versions start at 1, so that a caller asking for changes since 0 gets
// every row.
State::State(int16_t screenWidth, int16_t screenHeight, DeviceKind deviceKind)
    : width(screenWidth < 0 ? 0 : screenWidth),
      height(screenHeight < 0 ? 0 : screenHeight),
      kind(deviceKind),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), BlackEntry),
      pixelVersion(1),
      paletteVersion(1),
      wholeVersion(1),
      rowVersion(static_cast<size_t>(height), 0)
{
    for (int i = 0; i < StaticColoursLow; ++i) {
        palette[i] = StaticColours[i];
        palette[SystemPaletteSize - StaticColoursLow + i] = StaticColours[StaticColoursLow + i];
    }
}

int16_t Width() { return screen.width; }
int16_t Height() { return screen.height; }
DeviceKind Kind() { return screen.kind; }
std::array<Rgb, SystemPaletteSize>& SystemPalette()
{
    // The caller may change the entries through the reference; colours still waiting would later
    // overwrite such a change.
    WriteWaitingColours();
    return screen.palette;
}

// Clamps the range to the palette: with 256 entries, first 250 and count 10 take only six colours.
// The palette version does not move here; MarkPaletteChanged does that.
void TakeColours(int first, const BYTE* quads, int count)
{
    first = std::clamp(first, 0, SystemPaletteSize);
    count = std::clamp(count, 0, SystemPaletteSize - first);
    if (count == 0) return;
    // Colours of another range, or other records, are written before these wait.
    if (screen.waitingCount != 0 && (screen.waitingFirst != first || screen.waitingCount != count ||
                                     screen.waitingQuads != quads))
        WriteWaitingColours();
    if (!screen.coloursMayWait) {
        WriteColours(&screen.palette[static_cast<size_t>(first)], quads, count);
        return;
    }
    // Only one range waits at a time. Handing over the same records again costs nothing, as they
    // are read only when the colours are written.
    screen.waitingFirst = first;
    screen.waitingCount = count;
    screen.waitingQuads = quads;
}

void LetColoursWait(bool wait)
{
    // Once waiting is off, TakeColours writes directly, so nothing older may be left to land on
    // top of it.
    if (!wait) WriteWaitingColours();
    screen.coloursMayWait = wait;
}

bool ColoursWait() { return screen.coloursMayWait; }

const std::array<Rgb, SystemPaletteSize>* PaletteStore() { return &screen.palette; }
std::vector<BYTE>& Pixels()
{
    // Composed before the caller gets the pixels, so that a pending change does not overwrite what
    // it writes into them directly.
    Compose();
    return screen.pixels;
}
uint64_t PixelVersion() { return screen.pixelVersion; }
uint64_t PaletteVersion() { return screen.paletteVersion; }
// Leaves composing alone, so pixels written directly into the screen stay until a surface or the
// stacking changes.
void MarkPixelsChanged() { screen.wholeVersion = ++screen.pixelVersion; }

// Gives one band from the first changed row to the last, unchanged rows between them included:
// changes in rows 3 and 7 give 3 to 8. Top equals bottom only until the first changed row is
// found.
RowBand ChangedRows(uint64_t since)
{
    if (screen.wholeVersion > since) return RowBand{0, screen.height};
    int top = 0, bottom = 0;
    for (int y = 0; y < screen.height; ++y) {
        if (screen.rowVersion[static_cast<size_t>(y)] <= since) continue;
        if (top == bottom) top = y;
        bottom = y + 1;
    }
    return RowBand{top, bottom};
}
void MarkPaletteChanged() { ++screen.paletteVersion; }

namespace {

// The pointer goes into the vector of surfaces, so it must not be kept across CreateSurface, which
// may grow it.
SurfaceRecord* FindSurface(SurfaceId surface)
{
    if (surface <= 0 || static_cast<size_t>(surface) >= screen.surfaces.size() ||
        !screen.surfaces[static_cast<size_t>(surface)].used) {
        return nullptr;
    }
    return &screen.surfaces[static_cast<size_t>(surface)];
}

size_t Area(int16_t width, int16_t height)
{
    return static_cast<size_t>(std::max<int16_t>(width, 0)) *
           static_cast<size_t>(std::max<int16_t>(height, 0));
}

}  // namespace

// Takes the first free slot, so the id of a destroyed surface can come back for a new one. Slot 0
// is passed over because FindSurface refuses id 0; the append relies on that slot being there
// already.
SurfaceId CreateSurface(int16_t left, int16_t top, int16_t width, int16_t height)
{
    SurfaceRecord record{true,
                         left,
                         top,
                         std::max<int16_t>(width, 0),
                         std::max<int16_t>(height, 0),
                         std::vector<BYTE>(Area(width, height), BlackEntry),
                         ++screen.pixelVersion,
                         std::vector<uint64_t>(static_cast<size_t>(std::max<int16_t>(height, 0)))};
    for (size_t i = 1; i < screen.surfaces.size(); ++i) {
        if (!screen.surfaces[i].used) {
            screen.surfaces[i] = std::move(record);
            return static_cast<SurfaceId>(i);
        }
    }
    screen.surfaces.push_back(std::move(record));
    return static_cast<SurfaceId>(screen.surfaces.size() - 1);
}

void DestroySurface(SurfaceId surface)
{
    SurfaceRecord* record = FindSurface(surface);
    if (record == nullptr) return;
    *record = SurfaceRecord{};
    // A stale id left in the stacking would show whichever surface took the slot next. A surface
    // that was not stacked leaves the screen as it was.
    if (std::erase(screen.stacking, surface) > 0) MarkSurfaceChanged();
}

void PlaceSurface(SurfaceId surface, int16_t left, int16_t top, int16_t width, int16_t height)
{
    SurfaceRecord* record = FindSurface(surface);
    if (record == nullptr) return;
    width = std::max<int16_t>(width, 0);
    height = std::max<int16_t>(height, 0);
    // A mere move keeps the pixels. The row stamps must always match the height, since they are
    // indexed by row.
    if (width != record->width || height != record->height) {
        record->pixels.assign(Area(width, height), BlackEntry);
        record->rowVersion.assign(static_cast<size_t>(height), 0);
        record->wholeVersion = ++screen.pixelVersion;
    }
    record->left = left;
    record->top = top;
    record->width = width;
    record->height = height;
    MarkSurfaceChanged();
}

SurfaceView Surface(SurfaceId surface)
{
    SurfaceRecord* record = FindSurface(surface);
    if (record == nullptr) return SurfaceView{nullptr, 0, 0};
    return SurfaceView{record->pixels.data(), record->width, record->height};
}

RowBand SurfaceChangedRows(SurfaceId surface, uint64_t since)
{
    const SurfaceRecord* record = FindSurface(surface);
    if (record == nullptr) return RowBand{0, 0};
    if (record->wholeVersion > since) return RowBand{0, record->height};
    int top = 0, bottom = 0;
    for (int y = 0; y < record->height; ++y) {
        if (record->rowVersion[static_cast<size_t>(y)] <= since) continue;
        if (top == bottom) top = y;
        bottom = y + 1;
    }
    return RowBand{top, bottom};
}

// An unchanged order returns early and so saves composing the whole screen.
void SetStacking(const std::vector<SurfaceId>& bottomToTop)
{
    if (bottomToTop == screen.stacking) return;
    screen.stacking = bottomToTop;
    MarkSurfaceChanged();
}

void MarkSurfaceChanged()
{
    screen.composeDue = true;
    screen.composeAll = true;
    screen.wholeVersion = ++screen.pixelVersion;
}

void MarkSurfaceRowsChanged(SurfaceId surface, int top, int bottom)
{
    SurfaceRecord* record = FindSurface(surface);
    if (record == nullptr) {
        // Without a record there is no telling which screen rows are meant, so all of them count.
        MarkSurfaceChanged();
        return;
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, static_cast<int>(record->height));
    if (top >= bottom) return;
    const uint64_t version = ++screen.pixelVersion;
    for (int y = top; y < bottom; ++y) record->rowVersion[static_cast<size_t>(y)] = version;
    // From the surface's rows to the screen's: with the surface's top at -5, its rows 3 to 10
    // become -2 to 5, clipped to 0 to 5. Whether the surface is stacked or covered is not asked,
    // so the band may be larger than needed.
    const int first = std::max(0, record->top + top);
    const int end = std::min(static_cast<int>(screen.height), record->top + bottom);
    if (first >= end) return;  // nothing of it on the screen
    for (int y = first; y < end; ++y) screen.rowVersion[static_cast<size_t>(y)] = version;
    // The first report since the last composing sets the band and later ones widen it: 10 to 20
    // and then 50 to 60 leave 10 to 60.
    if (!screen.composeDue || screen.composeTop == screen.composeBottom) {
        screen.composeTop = first;
        screen.composeBottom = end;
    } else {
        screen.composeTop = std::min(screen.composeTop, first);
        screen.composeBottom = std::max(screen.composeBottom, end);
    }
    screen.composeDue = true;
}

void Compose()
{
    if (!screen.composeDue) return;
    // Drawing alone changes only the rows it drew into.
    const int rowsFrom = screen.composeAll ? 0 : screen.composeTop;
    const int rowsTo = screen.composeAll ? screen.height : screen.composeBottom;
    screen.composeDue = false;
    screen.composeAll = false;
    screen.composeTop = screen.composeBottom = 0;
    const int screenWidth = screen.width;
    const int screenHeight = screen.height;
    // The topmost surface that covers the whole screen hides everything below it.
    auto coversScreen = [&](const SurfaceRecord* s) {
        return s != nullptr && s->left <= 0 && s->top <= 0 && s->left + s->width >= screenWidth &&
               s->top + s->height >= screenHeight;
    };
    // Searched from the top down, so composing starts at the highest surface that hides the rest.
    size_t first = 0;
    bool covered = false;
    for (size_t i = screen.stacking.size(); i-- > 0;) {
        if (coversScreen(FindSurface(screen.stacking[i]))) {
            first = i;
            covered = true;
            break;
        }
    }
    // Uncovered places would otherwise keep the pixels of the last composing. With a covering
    // surface every pixel is overwritten anyway.
    if (!covered) {
        const auto row = [&](int y) {
            return screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screenWidth;
        };
        std::fill(row(rowsFrom), row(rowsTo), BlackEntry);
    }
    for (size_t i = first; i < screen.stacking.size(); ++i) {
        const SurfaceRecord* s = FindSurface(screen.stacking[i]);
        if (s == nullptr) continue;
        const int left = std::max(0, static_cast<int>(s->left));
        const int right = std::min(screenWidth, s->left + s->width);
        const int top = std::max(rowsFrom, static_cast<int>(s->top));
        const int bottom = std::min(rowsTo, s->top + s->height);
        // A surface wholly to one side gives a negative width, which as a size_t would be a huge
        // copy. An empty range of rows just ends the loop below.
        if (left >= right) continue;
        for (int y = top; y < bottom; ++y) {
            // The source is offset by what was clipped: a surface at left -4 and 20 wide is read
            // from its column 4, for 16 pixels on a screen at least that wide.
            std::memcpy(&screen.pixels[static_cast<size_t>(y) * static_cast<size_t>(screenWidth) +
                                       static_cast<size_t>(left)],
                        &s->pixels[static_cast<size_t>(y - s->top) * static_cast<size_t>(s->width) +
                                   static_cast<size_t>(left - s->left)],
                        static_cast<size_t>(right - left));
        }
    }
}

void ToRgb(std::vector<BYTE>& rgb)
{
    // Both pending steps come first, since the loop reads the screen's pixels and the palette
    // directly.
    Compose();
    WriteWaitingColours();
    rgb.resize(screen.pixels.size() * 3);
    BYTE* out = rgb.data();
    for (BYTE index : screen.pixels) {
        const Rgb& colour = screen.palette[index];
        out[0] = colour.red;
        out[1] = colour.green;
        out[2] = colour.blue;
        out += 3;
    }
}

}  // namespace display
