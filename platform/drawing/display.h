// The emulated display: a screen of 8-bit system-palette indices and the
// 256-entry system palette through which it is seen, composed from surfaces.
//
// The system palette holds 20 static colours (entries 0 to 9 and 246 to 255)
// and 236 entries that realised logical palettes take over. Every pixel of the
// screen names a system entry, so changing an entry changes every pixel drawn
// through it at once; only converting the screen to RGB, which a backend does
// when it presents, reads the colours.
//
// The device can also be told to report no hardware palette ("truecolour") or
// 4 bits per pixel ("lowcolour"); the pixels are kept the same way, only the
// capabilities that GetDeviceCaps reports change.
//
// Every top-level window draws into a surface of its own, the size of its
// rectangle. The screen is composed from the shown surfaces in stacking order
// (the last on top); where no surface lies the screen is black. A window that
// is uncovered therefore never has to be drawn again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/rgb.h"
#include "platform/types.h"

namespace display {

enum class DeviceKind { Palette, TrueColour, LowColour };

constexpr int StaticColoursLow = 10;  // entries 0..9 are static, and the last 10
constexpr int FirstFreeEntry = StaticColoursLow;
constexpr int FreeEntryCount = SystemPaletteSize - 2 * StaticColoursLow;
constexpr BYTE BlackEntry = 0;
constexpr BYTE WhiteEntry = 255;

// The screen is the layer's (platform::Open makes it afresh: all pixels
// black, the system palette reset, colours written at once unless the
// backend lets them wait).
int16_t Width();
int16_t Height();
DeviceKind Kind();

// The system palette's colours, any that wait (below) written in first.
std::array<Rgb, SystemPaletteSize>& SystemPalette();

// System entries first .. first + count - 1 take the colours of `quads`: four
// bytes each, red, green, blue and one left alone. Where colours may wait, the
// entries take what the records hold when something next reads the palette
// (SystemPalette, ToRgb; a fresh layer forgets them): the caller keeps the records
// until then and changes them only to colours the entries are to show. A
// screen seen only when something reads it (a headless run) so saves the
// work of every change nobody saw.
void TakeColours(int first, const BYTE* quads, int count);
void LetColoursWait(bool wait);
bool ColoursWait();
// Where the system palette is kept, as a frame points at it: its colours are
// the ones shown only when none wait (display_frame::Resolved writes them in).
const std::array<Rgb, SystemPaletteSize>* PaletteStore();

// The composed screen, row by row from the top, one system entry each. A
// backend's own test that has no windows may write into it directly (and call
// MarkPixelsChanged); the next change of a surface or of the stacking composes
// over it.
std::vector<BYTE>& Pixels();

// ---- Surfaces ----------------------------------------------------------------
// A surface is named by a nonzero id; a fresh layer forgets every one.
using SurfaceId = int;
// A black surface placed at (left, top) on the screen; not shown until it is
// stacked.
SurfaceId CreateSurface(int16_t left, int16_t top, int16_t width, int16_t height);
void DestroySurface(SurfaceId surface);
// Moves the surface; a change of size makes it black again.
void PlaceSurface(SurfaceId surface, int16_t left, int16_t top, int16_t width, int16_t height);
struct SurfaceView {
    BYTE* pixels;  // width x height, rows from the top; null for an unknown id
    int16_t width;
    int16_t height;
};
SurfaceView Surface(SurfaceId surface);
// The shown surfaces, bottom first.
void SetStacking(const std::vector<SurfaceId>& bottomToTop);
// Tells the display that anything of the surfaces or the stacking changed.
void MarkSurfaceChanged();
// Tells the display that drawing changed the surface's rows top to bottom - 1
// (the surface's own rows): only those screen rows are composed again.
void MarkSurfaceRowsChanged(SurfaceId surface, int top, int bottom);
// Builds Pixels() from the stacked surfaces if a surface or the stacking
// changed since the last time.
void Compose();

// Counters that move whenever pixels (of any surface, or the stacking) or
// palette colours change, so a backend can present only when something changed.
uint64_t PixelVersion();
uint64_t PaletteVersion();
void MarkPixelsChanged();
void MarkPaletteChanged();

// The screen rows that may differ from what they were at PixelVersion()
// `since`: rows top to bottom - 1, none when top == bottom. Never fewer than
// changed; a change of the stacking, a moved surface or MarkPixelsChanged
// counts as every row.
struct RowBand {
    int top;
    int bottom;
};
RowBand ChangedRows(uint64_t since);
// The same for one surface, in its own rows, whether or not they lie on the
// screen or are covered there: all of them for a surface made or resized
// since; none for an unknown id.
RowBand SurfaceChangedRows(SurfaceId surface, uint64_t since);

// The whole screen as the display shows it (composed first): W x H RGB
// triples, rows from the top.
void ToRgb(std::vector<BYTE>& rgb);

}  // namespace display
