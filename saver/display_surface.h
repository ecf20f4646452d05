// The display surface: shows a picture in the saver window's device context.
// It makes the platform palette the picture's entries animate, the picture and
// the bitmap header of its rows at the first start-up, paints each step's row
// as one bitmap row or as a row of square blocks of palette colours, paints the
// window black, and releases everything at the end.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/picture.h"
#include "platform/drawing/gdi.h"
#include "platform/types.h"

struct DisplaySurfaceRecord {
    HWND window = 0;
    HDC deviceContext = 0;
    HPALETTE palette = 0;                  // the platform palette, selected into the context
    HPALETTE previousPalette = 0;          // the one selected before it
    BITMAPINFO* scanlineHeader = nullptr;  // one 8-bit bottom-up row of palette indices
    std::unique_ptr<Picture> picture;      // null until made, or when it could not be
    // The token SetTimer gave at the start-up; 0 until then or when none was made.
    UINT timerToken = 0;
};

// The saver layer's record's display surface (saver_record.h).
extern DisplaySurfaceRecord& DisplaySurface;

// Makes the palette (once), the picture from the settings at `now` and the
// header; false (and one debugger message) when a block cannot be had or the
// window has no area to paint.
bool AllocateDisplaySurface(DWORD now);
bool FillBlack();
// Shows what the picture's last frame step changed.
void ShowFrameStep();
void PaintScanline(uint16_t y, uint16_t blockSize);
bool ReleaseDisplaySurface();

constexpr const char* AllocationFailureText = "Could not allocate buffers";
