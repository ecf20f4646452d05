/*
 * Emulates palette-based drawing calls on the display's surfaces and system palette. Handles are
 * indices into tables in the layer's record, 0 meaning none, and the Find functions turn them into
 * records or null. Drawing shares one path: Clip maps window coordinates to a span of surface
 * pixels, colours or palette indices become system entries, the bytes are written and the changed
 * rows are reported. A selected palette must be realised before indices show through it; until
 * then the default palette stands in.
 */
#include "platform/drawing/gdi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/drawing/display.h"
#include "platform/layer_record.h"
#include "platform/windows/window.h"

namespace {

using gdi::DeviceContext;
using gdi::GdiObject;
using gdi::IndexTable;
using gdi::PaletteObject;

// The drawing objects' part of the layer's record, by the names the code uses.
std::vector<GdiObject>& objects = platform::layer.gdi.objects;
std::vector<HGDIOBJ>& freeObjects = platform::layer.gdi.freeObjects;
std::vector<DeviceContext>& contexts = platform::layer.gdi.contexts;
HPALETTE& defaultPalette = platform::layer.gdi.defaultPalette;
HBRUSH& blackBrush = platform::layer.gdi.blackBrush;
// At most one palette holds the free system entries, and 0 means none does. A palette displaced by
// another keeps its realised flag and mapping, but AnimatePalette no longer reaches the screen
// through it.
HPALETTE& paletteOwningFreeEntries = platform::layer.gdi.paletteOwningFreeEntries;
gdi::Counts& counts = platform::layer.gdi.counts;
IndexTable& lastIndexTable = platform::layer.gdi.lastIndexTable;
// Starts at 1 while a fresh IndexTable holds 0, so the first comparison in SetDIBitsToDevice
// cannot match an empty table.
uint64_t& mappingVersion = platform::layer.gdi.mappingVersion;

// Reuses the handle freed last, or adds a slot, and returns 0 when the table is full. Adding can
// move the records, so don't keep pointers from FindObject across a call.
HGDIOBJ NewObject(GdiObject object)
{
    if (!freeObjects.empty()) {
        const HGDIOBJ handle = freeObjects.back();
        freeObjects.pop_back();
        objects[handle] = std::move(object);
        return handle;
    }
    if (objects.size() > 0xFFFF) return 0;
    objects.push_back(std::move(object));
    return static_cast<HGDIOBJ>(objects.size() - 1);
}

// Checks the kind as well as the range, so a deleted handle gives null too: its slot is Free until
// it is reused.
GdiObject* FindObject(HGDIOBJ handle, GdiObject::Kind kind)
{
    if (handle == 0 || handle >= objects.size() || objects[handle].kind != kind) return nullptr;
    return &objects[handle];
}

PaletteObject* FindPalette(HPALETTE handle)
{
    GdiObject* object = FindObject(handle, GdiObject::Kind::Palette);
    return object != nullptr ? &object->palette : nullptr;
}

DeviceContext* FindContext(HDC dc)
{
    if (dc == 0 || dc >= contexts.size() || !contexts[dc].used) return nullptr;
    return &contexts[dc];
}

// Called before a context or object is first handed out, and does its work once. The default
// palette is made already realised, so there is a mapping to fall back on, and without PC_RESERVED
// flags, so AnimatePalette passes over its entries.
void MakeStockObjects()
{
    if (defaultPalette != 0) return;
    GdiObject palette{GdiObject::Kind::Palette, true, {}, 0};
    // The static colours sit at both ends of the system palette: i = StaticColoursLow gives
    // SystemPaletteSize - StaticColoursLow, and the last i gives SystemPaletteSize - 1.
    for (int i = 0; i < 2 * display::StaticColoursLow; ++i) {
        const int entry = i < display::StaticColoursLow
                              ? i
                              : display::SystemPaletteSize - 2 * display::StaticColoursLow + i;
        const display::Rgb colour = display::SystemPalette()[entry];
        palette.palette.entries.push_back(PALETTEENTRY{colour.red, colour.green, colour.blue, 0});
        palette.palette.systemEntry[i] = static_cast<BYTE>(entry);
    }
    palette.palette.realised = true;
    defaultPalette = NewObject(std::move(palette));
    blackBrush = NewObject(GdiObject{GdiObject::Kind::Brush, true, {}, RGB(0, 0, 0)});
}

// Looks only at the static entries, as the free ones change when a palette is realised or
// animated. On a tie the lower entry stays. The largest distance, 3 * 255 * 255 = 195075, is below
// the starting value, so some entry is sure to win.
BYTE NearestStaticEntry(COLORREF colour)
{
    const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    BYTE best = display::BlackEntry;
    int bestDistance = 1 << 30;
    const auto& system = display::SystemPalette();
    for (int entry = 0; entry < display::SystemPaletteSize; ++entry) {
        if (entry >= display::StaticColoursLow &&
            entry < display::SystemPaletteSize - display::StaticColoursLow) {
            continue;
        }
        const display::Rgb c = system[entry];
        const int distance = (c.red - red) * (c.red - red) + (c.green - green) * (c.green - green) +
                             (c.blue - blue) * (c.blue - blue);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<BYTE>(entry);
        }
    }
    return best;
}

// The palette through which palette indices of the context show.
HPALETTE ShownPaletteHandle(const DeviceContext& context)
{
    const PaletteObject* palette = FindPalette(context.palette);
    return palette != nullptr && palette->realised ? context.palette : defaultPalette;
}

const PaletteObject* ShownPalette(const DeviceContext& context)
{
    return FindPalette(ShownPaletteHandle(context));
}

// The system entry through which a palette index shows.
BYTE SystemEntryOf(const PaletteObject* palette, WORD index)
{
    if (palette == nullptr || index >= palette->entries.size()) return display::BlackEntry;
    return palette->systemEntry[index];
}

BYTE SystemEntryOf(const DeviceContext& context, WORD index)
{
    return SystemEntryOf(ShownPalette(context), index);
}

// A top byte of 1 marks a palette index: PALETTEINDEX(5) is 0x01000005 and gives index 5. With
// another top byte, the low three bytes are matched as red, green and blue.
BYTE SystemEntryOfColour(const DeviceContext& context, COLORREF colour)
{
    if ((colour >> 24) == 0x01) return SystemEntryOf(context, static_cast<WORD>(colour & 0xFFFF));
    return NearestStaticEntry(colour);
}

// The part of the context's window that a rectangle in window coordinates
// covers, in pixels of the surface the window draws into; empty when nothing
// of it can be drawn.
struct SurfaceSpan {
    BYTE* pixels = nullptr;
    size_t stride = 0;
    int originX = 0;  // the window's origin on the surface
    int left = 0, top = 0, right = 0, bottom = 0;
    display::SurfaceId surface = 0;
    bool Empty() const { return left >= right || top >= bottom; }
};

// Shifts the rectangle by the window's origin, then cuts it to the target's clip edges: originX
// 100, left -10 and clipLeft 100 give max(90, 100) = 100. Edges may come back crossed, so callers
// test Empty before touching pixels.
SurfaceSpan Clip(const DeviceContext& context, int left, int top, int right, int bottom)
{
    window_table::DrawTarget target{};
    if (!window_table::GetDrawTarget(context.window, &target)) return SurfaceSpan{};
    return SurfaceSpan{target.pixels,
                       static_cast<size_t>(target.stride),
                       target.originX,
                       std::max(target.originX + left, target.clipLeft),
                       std::max(target.originY + top, target.clipTop),
                       std::min(target.originX + right, target.clipRight),
                       std::min(target.originY + bottom, target.clipBottom),
                       target.surface};
}

void Fill(const SurfaceSpan& span, BYTE entry)
{
    if (span.Empty()) return;
    for (int y = span.top; y < span.bottom; ++y) {
        std::memset(
            span.pixels + static_cast<size_t>(y) * span.stride + static_cast<size_t>(span.left),
            entry, static_cast<size_t>(span.right - span.left));
    }
    display::MarkSurfaceRowsChanged(span.surface, span.top, span.bottom);
}

}  // namespace

HDC GetDC(HWND window)
{
    if (!IsWindow(window)) return 0;
    MakeStockObjects();
    ++counts.contextsObtained;
    for (size_t i = 1; i < contexts.size(); ++i) {
        if (!contexts[i].used) {
            contexts[i] = DeviceContext{true, window, defaultPalette};
            return static_cast<HDC>(i);
        }
    }
    contexts.push_back(DeviceContext{true, window, defaultPalette});
    return static_cast<HDC>(contexts.size() - 1);
}

// The window must be the one the context was made for, or nothing is released. Clearing the record
// also drops its palette selection, which may be what allows DeleteObject to succeed.
int ReleaseDC(HWND window, HDC dc)
{
    DeviceContext* context = FindContext(dc);
    if (context == nullptr || context->window != window) return 0;
    *context = DeviceContext{};
    ++counts.contextsReleased;
    return 1;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (FindContext(dc) == nullptr) return 0;
    const display::DeviceKind kind = display::Kind();
    switch (index) {
    case HORZRES: return display::Width();
    case VERTRES: return display::Height();
    case BITSPIXEL:
        return kind == display::DeviceKind::Palette     ? 8
               : kind == display::DeviceKind::LowColour ? 4
                                                        : 24;
    case PLANES: return 1;
    case NUMCOLORS:
        return kind == display::DeviceKind::LowColour ? 16 : 2 * display::StaticColoursLow;
    case RASTERCAPS: return kind == display::DeviceKind::Palette ? RC_PALETTE : 0;
    case SIZEPALETTE: return kind == display::DeviceKind::Palette ? display::SystemPaletteSize : 0;
    case NUMRESERVED:
        return kind == display::DeviceKind::Palette ? 2 * display::StaticColoursLow : 0;
    default: return 0;
    }
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    if (logPalette == nullptr || logPalette->palNumEntries == 0 ||
        logPalette->palNumEntries > 256) {
        return 0;
    }
    MakeStockObjects();
    GdiObject object{GdiObject::Kind::Palette, false, {}, 0};
    object.palette.entries.assign(logPalette->palPalEntries,
                                  logPalette->palPalEntries + logPalette->palNumEntries);
    const HPALETTE handle = NewObject(std::move(object));
    if (handle != 0) ++counts.liveObjects;
    return handle;
}

// Only changes which palette the context names; system entries stay put until RealizePalette. The
// third argument is ignored. Callers need the returned handle to select the old palette back,
// since DeleteObject refuses one still selected.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL)
{
    DeviceContext* context = FindContext(dc);
    if (context == nullptr || FindPalette(palette) == nullptr) return 0;
    const HPALETTE previous = context->palette;
    context->palette = palette;
    return previous;
}

// Returns how many entries were mapped to free system entries, or 0 when nothing was done, as for
// the default palette or one that already owns them. Taking the entries from another palette
// recolours pixels drawn through that one, as both map to the same places.
UINT RealizePalette(HDC dc)
{
    DeviceContext* context = FindContext(dc);
    if (context == nullptr) return 0;
    PaletteObject* palette = FindPalette(context->palette);
    if (palette == nullptr || context->palette == defaultPalette) return 0;
    if (paletteOwningFreeEntries == context->palette && palette->realised) return 0;
    // The palette takes the free system entries, in the order of its own.
    auto& system = display::SystemPalette();
    const size_t mapped = std::min<size_t>(palette->entries.size(), display::FreeEntryCount);
    for (size_t i = 0; i < palette->entries.size(); ++i) {
        if (i < mapped) {
            const BYTE entry = static_cast<BYTE>(display::FirstFreeEntry + i);
            palette->systemEntry[i] = entry;
            const PALETTEENTRY& e = palette->entries[i];
            system[entry] = display::Rgb{e.peRed, e.peGreen, e.peBlue};
        } else {
            const PALETTEENTRY& e = palette->entries[i];
            palette->systemEntry[i] = NearestStaticEntry(RGB(e.peRed, e.peGreen, e.peBlue));
        }
    }
    // Counts the leading entries whose flags equal PC_RESERVED exactly, up to mapped. In this run
    // the system entries are consecutive and rewriting the flags as PC_RESERVED loses nothing,
    // which the short path in AnimatePalette relies on.
    size_t row = 0;
    while (row < mapped && palette->entries[row].peFlags == PC_RESERVED) ++row;
    palette->reservedInRow = row;
    palette->realised = true;
    paletteOwningFreeEntries = context->palette;
    ++mappingVersion;
    display::MarkPaletteChanged();
    return static_cast<UINT>(mapped);
}

// Leaves the realised flag and the mapping in place, so drawing still resolves through them.
// Dropping ownership is what gets past the early return in RealizePalette; until then
// AnimatePalette changes only the logical entries.
BOOL UnrealizeObject(HGDIOBJ object)
{
    if (FindPalette(object) != nullptr) {
        // The next RealizePalette maps the palette afresh.
        if (object == paletteOwningFreeEntries) paletteOwningFreeEntries = 0;
        ++mappingVersion;
        return TRUE;
    }
    return FindObject(object, GdiObject::Kind::Brush) != nullptr ? TRUE : FALSE;
}

namespace {

// Each entry takes its source's colour and keeps just PC_RESERVED, as one
// word; several at a time, twice as many where the processor has AVX2.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void TakeSourceColours(PALETTEENTRY* targets, const PALETTEENTRY* sources, UINT count)
{
    static_assert(sizeof(PALETTEENTRY) == 4);
    const auto word = [](const PALETTEENTRY& entry) {
        uint32_t w;
        std::memcpy(&w, &entry, sizeof w);
        return w;
    };
    // Both masks are built from a PALETTEENTRY, so they fit either byte order. A source of {10,
    // 20, 30, 4} becomes {10, 20, 30, PC_RESERVED}.
    const uint32_t colour = word(PALETTEENTRY{0xFF, 0xFF, 0xFF, 0});
    const uint32_t reserved = word(PALETTEENTRY{0, 0, 0, PC_RESERVED});
    for (UINT i = 0; i < count; ++i) {
        const uint32_t target = (word(sources[i]) & colour) | reserved;
        std::memcpy(&targets[i], &target, sizeof target);
    }
}

// AnimatePalette for entries flagged just PC_RESERVED that show side by side:
// the entries take their sources' colours, and the screen takes the colours
// of the entries as they then stand.
void AnimateInRow(PALETTEENTRY* targets, BYTE firstShown, const PALETTEENTRY* sources, UINT count)
{
    // The palette's entries are filled first because they, not the caller's array, are passed to
    // the display, which can hold waiting colours by pointer. The caller's array is needed only
    // during the call.
    TakeSourceColours(targets, sources, count);
    display::TakeColours(firstShown, reinterpret_cast<const BYTE*>(targets),
                         static_cast<int>(count));
}

}  // namespace

// Recolours the PC_RESERVED entries in the range, entries[0] going to firstEntry. If the palette
// does not own the free system entries, the colours stay in it until its next RealizePalette.
void AnimatePalette(HPALETTE handle, UINT firstEntry, UINT count, const PALETTEENTRY* entries)
{
    PaletteObject* palette = FindPalette(handle);
    if (palette == nullptr || entries == nullptr) return;
    ++counts.animateCalls;
    const bool showing = handle == paletteOwningFreeEntries && palette->realised;
    // Held in locals: the byte stores below could alias the records' own fields.
    PALETTEENTRY* targets = palette->entries.data();
    const BYTE* systemEntry = palette->systemEntry.data();
    // The sum is taken in 64 bits so that a large count cannot wrap. With 256 entries, first 250
    // and count 20 end at 256; first 300 and count 5 give 256, raised to 300, an empty range.
    const auto end = static_cast<UINT>(std::max<uint64_t>(
        firstEntry, std::min<uint64_t>(uint64_t{firstEntry} + count, palette->entries.size())));
    // The whole range must lie in the leading reserved run. One entry past it sends the call to
    // the loop below, which checks each flag.
    if (showing && firstEntry < end && end <= palette->reservedInRow) {
        AnimateInRow(targets + firstEntry, systemEntry[firstEntry], entries, end - firstEntry);
        display::MarkPaletteChanged();
        return;
    }
    display::Rgb* system = display::SystemPalette().data();
    for (UINT at = firstEntry; at < end; ++at) {
        PALETTEENTRY& target = targets[at];
        if ((target.peFlags & PC_RESERVED) == 0) continue;
        const PALETTEENTRY source = entries[at - firstEntry];
        target.peRed = source.peRed;
        target.peGreen = source.peGreen;
        target.peBlue = source.peBlue;
        if (showing)
            system[systemEntry[at]] = display::Rgb{source.peRed, source.peGreen, source.peBlue};
    }
    if (showing) display::MarkPaletteChanged();
}

HGDIOBJ GetStockObject(int object)
{
    MakeStockObjects();
    if (object == DEFAULT_PALETTE) return defaultPalette;
    if (object == BLACK_BRUSH) return blackBrush;
    return 0;
}

// Refuses 0, stock objects, handles already deleted and a palette selected into a live context.
// Otherwise the slot is reset and its handle queued for reuse.
BOOL DeleteObject(HGDIOBJ handle)
{
    if (handle == 0 || handle >= objects.size()) return FALSE;
    GdiObject& object = objects[handle];
    if (object.kind == GdiObject::Kind::Free || object.stock) return FALSE;
    for (DeviceContext& context : contexts) {
        if (context.used && context.palette == handle) return FALSE;  // still selected
    }
    if (handle == paletteOwningFreeEntries) {
        // Must come before the reset below, which frees the entries that waiting colours may point
        // to (waitingQuads in display_internal.h).
        display::SystemPalette();  // the screen keeps the colours it waits for from it
        paletteOwningFreeEntries = 0;
    }
    if (object.kind == GdiObject::Kind::Palette) ++mappingVersion;
    object = GdiObject{};
    freeObjects.push_back(handle);
    --counts.liveObjects;
    return TRUE;
}

// Keeps the colour unresolved. FillRect looks it up at each use, so a PALETTEINDEX brush follows
// the palette of the context it paints into.
HBRUSH CreateSolidBrush(COLORREF colour)
{
    MakeStockObjects();
    const HBRUSH brush = NewObject(GdiObject{GdiObject::Kind::Brush, false, {}, colour});
    if (brush != 0) ++counts.liveObjects;
    return brush;
}

void SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (rect == nullptr) return;
    *rect = RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                 static_cast<int16_t>(bottom)};
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    const DeviceContext* context = FindContext(dc);
    const GdiObject* object = FindObject(brush, GdiObject::Kind::Brush);
    if (context == nullptr || object == nullptr || rect == nullptr) return 0;
    Fill(Clip(*context, rect->left, rect->top, rect->right, rect->bottom),
         SystemEntryOfColour(*context, object->colour));
    return 1;
}

// Takes only the two operations that ignore the pixels already there. A zero or negative size
// gives an empty span: nothing is drawn, yet the result is TRUE.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    const DeviceContext* context = FindContext(dc);
    if (context == nullptr) return FALSE;
    if (rop != BLACKNESS && rop != WHITENESS) return FALSE;
    Fill(Clip(*context, x, y, x + width, y + height),
         rop == BLACKNESS ? display::BlackEntry : display::WhiteEntry);
    return TRUE;
}

// Draws uncompressed 8-bit pictures by mapping each pixel value to a system entry. Returns the
// number of rows left after clipping, so a fully hidden picture gives 0, just as a rejected header
// does.
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT colourUse)
{
    const DeviceContext* context = FindContext(dc);
    if (context == nullptr || bits == nullptr || info == nullptr) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 8 || header.biCompression != BI_RGB || header.biWidth <= 0 ||
        width <= 0 || height <= 0) {
        return 0;
    }
    // What each pixel value shows, worked out once for the whole transfer.
    const DWORD tableSize = header.biClrUsed == 0 ? 256 : std::min<DWORD>(header.biClrUsed, 256);
    const BYTE* table = reinterpret_cast<const BYTE*>(&header) + header.biSize;
    std::array<BYTE, 256> shows{};
    if (colourUse == DIB_PAL_COLORS) {
        IndexTable& last = lastIndexTable;
        const HPALETTE shown = ShownPaletteHandle(*context);
        // Version, palette and table bytes must all agree. The size is tested before memcmp so
        // that the comparison stays within the stored bytes.
        const bool same = last.mapping == mappingVersion && last.palette == shown &&
                          last.indices.size() == 2 * tableSize &&
                          std::memcmp(last.indices.data(), table, 2 * tableSize) == 0;
        if (!same) {
            const PaletteObject* palette = FindPalette(shown);
            for (DWORD v = 0; v < tableSize; ++v) {
                WORD index = 0;
                std::memcpy(&index, table + 2 * v, sizeof index);
                last.shows[v] = SystemEntryOf(palette, index);
            }
            last.mapping = mappingVersion;
            last.palette = shown;
            last.indices.assign(table, table + 2 * tableSize);
        }
        shows = last.shows;
    } else {
        for (DWORD v = 0; v < tableSize; ++v) {
            const BYTE* quad = table + 4 * v;
            shows[v] = SystemEntryOfColour(*context, RGB(quad[2], quad[1], quad[0]));
        }
    }
    const LONG dibHeight = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8, and 8
    // stays 8.
    const size_t stride = (static_cast<size_t>(header.biWidth) + 3) & ~static_cast<size_t>(3);
    const BYTE* source = static_cast<const BYTE*>(bits);
    int rowsDrawn = 0;
    display::SurfaceId surface = 0;
    int firstRow = 0, endRow = 0;  // the surface rows drawn
    // With a positive biHeight the bottom row is stored first: for ySrc 0 and height 10, r = 0
    // takes row 9 and r = 9 takes row 0.
    for (int r = 0; r < height; ++r) {
        // The DIB row shown at destination row yDest + r, counted from the bottom.
        const LONG fromBottom =
            header.biHeight > 0 ? ySrc + height - 1 - r : dibHeight - 1 - (ySrc + r);
        // The caller may pass just a band of the picture. With startScan 20 and scanLines 10, rows
        // 20 to 29 are present, and row 25 lies 5 strides into bits.
        if (fromBottom < static_cast<LONG>(startScan) ||
            fromBottom >= static_cast<LONG>(startScan + scanLines) || fromBottom >= dibHeight) {
            continue;
        }
        const BYTE* row = source + static_cast<size_t>(fromBottom - startScan) * stride;
        const SurfaceSpan span = Clip(*context, xDest, yDest + r, xDest + width, yDest + r + 1);
        if (span.Empty()) continue;
        BYTE* out = span.pixels + static_cast<size_t>(span.top) * span.stride;
        for (int sx = span.left; sx < span.right; ++sx) {
            // Works back from the surface column, so clipping on the left needs no further step:
            // with originX 100, xDest 10 and xSrc 4, column 115 reads DIB column 9.
            const LONG dibX = xSrc + (sx - span.originX - xDest);
            if (dibX < 0 || dibX >= header.biWidth) continue;
            const BYTE value = row[dibX];
            // The test also matters because last.shows may still hold results from a longer,
            // earlier table past tableSize.
            out[sx] = value < tableSize ? shows[value] : display::BlackEntry;
        }
        if (rowsDrawn++ == 0) {
            surface = span.surface;
            firstRow = span.top;
            endRow = span.top + 1;
        }
        firstRow = std::min(firstRow, span.top);
        endRow = std::max(endRow, span.top + 1);
    }
    if (rowsDrawn > 0) display::MarkSurfaceRowsChanged(surface, firstRow, endRow);
    return rowsDrawn;
}

namespace gdi {

Counts GetCounts() { return counts; }

}  // namespace gdi
