// The display surface: binds the engine to the saver window's device context.
// It makes the palette object and the engine's buffers at the first image,
// paints composed scanlines as one bitmap row or as a row of square blocks of
// palette colours, paints the window black, and releases everything at the end.
#pragma once

#include <cstdint>

#include "engine/cycle_palette.h"
#include "platform/drawing/gdi.h"
#include "platform/types.h"

struct DisplaySurfaceRecord {
    HWND window;
    HDC deviceContext;
    CyclePalette* palette;
    BITMAPINFO* scanlineHeader;  // one 8-bit bottom-up row of palette indices
    bool allocated;
};

extern DisplaySurfaceRecord DisplaySurface;

// Makes the palette and the four blocks; false (and one debugger message) when
// a block cannot be had or the window has no area to paint.
bool AllocateDisplaySurface();
bool FillBlack();
void PaintScanline(uint16_t y, uint16_t blockSize);
bool ReleaseDisplaySurface();

constexpr const char* AllocationFailureText = "Could not allocate buffers";
