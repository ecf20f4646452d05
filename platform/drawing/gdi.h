// Drawing: device contexts, logical palettes, brushes and the few raster
// operations the program uses, on the emulated palette display.
//
// A device context draws, in the window's own coordinates, into the surface of
// the window's top-level window (display.h), within the window's rectangle as
// its ancestors clip it. A logical palette selected into a context and
// realised takes system entries: its entries marked PC_RESERVED get free
// system entries of their own, so that AnimatePalette can change them, and
// from then on pixels drawn through them follow those changes. Palette-index
// colours (DIB_PAL_COLORS tables, PALETTEINDEX brushes) are resolved through
// the palette selected into the context when they are drawn.
#pragma once

#include <cstddef>

#include "platform/types.h"

// GetDeviceCaps indices and bits.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int RC_PALETTE = 0x0100;

// Raster operations.
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr BYTE PC_RESERVED = 0x01;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD BI_RGB = 0;

// Stock objects.
constexpr int BLACK_BRUSH = 4;
constexpr int DEFAULT_PALETTE = 15;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// A logical palette with room for the 256 entries a palette can have.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntries[256];
};

#pragma pack(push, 2)
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// A bitmap header followed by a colour table with room for 256 four-byte
// entries; with DIB_PAL_COLORS the table holds 16-bit palette indices instead.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    BYTE bmiColors[256 * 4];
};
static_assert(sizeof(BITMAPINFO) == 1064);

constexpr COLORREF PALETTEINDEX(WORD index) { return 0x01000000u | index; }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);

HPALETTE CreatePalette(const LOGPALETTE* logPalette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
BOOL UnrealizeObject(HGDIOBJ object);
void AnimatePalette(HPALETTE palette, UINT firstEntry, UINT count, const PALETTEENTRY* entries);
HGDIOBJ GetStockObject(int object);
BOOL DeleteObject(HGDIOBJ object);

HBRUSH CreateSolidBrush(COLORREF colour);
void SetRect(RECT* rect, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT colourUse);

namespace gdi {

// Counts that tests read to see that every context and object is given back.
struct Counts {
    int contextsObtained;
    int contextsReleased;
    int liveObjects;  // palettes and brushes made and not yet deleted
    int animateCalls;
};
// Counted from the layer's opening (platform::Open), which forgets every
// context and object.
Counts GetCounts();

}  // namespace gdi
