/*
 * Carries a picture's output to the window through one device context, with the handles shared in
 * DisplaySurface. The context must be set before AllocateDisplaySurface, which makes the palette,
 * picture and row header. After a frame step, ShowFrameStep animates the palette and hands a
 * finished row to PaintScanline. ReleaseDisplaySurface gives the context back last, because
 * blacking the window and restoring the palette still need it.
 */
#include "saver/display_surface.h"

#include <cstring>

#include "engine/settings.h"
#include "platform/system/debug_output.h"
#include "platform/system/local_memory.h"
#include "platform/windows/window.h"
#include "saver/saver_record.h"

// Refers into the saver record, so a reset that assigns over the record is seen here without
// rebinding.
DisplaySurfaceRecord& DisplaySurface = saver::record.displaySurface;

namespace {

void FillScanlineHeader(BITMAPINFO* info, uint16_t maxX)
{
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = maxX + 1;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = CycleEntryCount;
    // With DIB_PAL_COLORS the table holds palette indices: pixel value i shows
    // entry i of the palette realised in the device context.
    for (WORD i = 0; i < CycleEntryCount; ++i) std::memcpy(info->bmiColors + 2 * i, &i, sizeof i);
}

// The platform palette of 235 black entries reserved for animation, selected
// and realised.
void MakePalette()
{
    const CyclePalette blank;
    DisplaySurface.palette = CreatePalette(&blank.logPalette);
    // The replaced palette is kept because DestroyPalette must select it back before deleting
    // ours.
    DisplaySurface.previousPalette =
        SelectPalette(DisplaySurface.deviceContext, DisplaySurface.palette, FALSE);
    RealizePalette(DisplaySurface.deviceContext);
}

// A palette must not be deleted while selected into a context, so the earlier one goes back first.
// The zero afterwards tells AllocateDisplaySurface to make a new palette next time.
void DestroyPalette()
{
    UnrealizeObject(DisplaySurface.previousPalette);
    SelectPalette(DisplaySurface.deviceContext, DisplaySurface.previousPalette, FALSE);
    RealizePalette(DisplaySurface.deviceContext);
    DeleteObject(DisplaySurface.palette);
    DisplaySurface.palette = 0;
}

}  // namespace

// Reads the window size from SaverSettings, so Width and Height must be set before the call. The
// new picture stays in a local until the header exists too: on failure it is freed on return,
// while the palette and a header already allocated remain for another attempt.
bool AllocateDisplaySurface(DWORD now)
{
    const HDC dc = DisplaySurface.deviceContext;
    // A start-up repeated after a failed allocation keeps the palette.
    if (DisplaySurface.palette == 0) MakePalette();
    PictureScreen screen;
    screen.width = SaverSettings.Width;
    screen.height = SaverSettings.Height;
    screen.lowColour = GetDeviceCaps(dc, BITSPIXEL) < 8;
    screen.animatesPalette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
    std::unique_ptr<Picture> picture = MakePicture(SaverSettings, screen, now);
    if (picture != nullptr && DisplaySurface.scanlineHeader == nullptr) {
        DisplaySurface.scanlineHeader =
            static_cast<BITMAPINFO*>(LocalAlloc(LMEM_ZEROINIT, sizeof(BITMAPINFO)));
    }
    if (picture == nullptr || DisplaySurface.scanlineHeader == nullptr) {
        OutputDebugString(AllocationFailureText);
        return false;
    }
    // Refilled on each success, since a header kept from an earlier attempt may not match this
    // picture's width.
    FillScanlineHeader(DisplaySurface.scanlineHeader, picture->ImageState.maxX);
    DisplaySurface.picture = std::move(picture);
    return true;
}

bool FillBlack()
{
    PatBlt(DisplaySurface.deviceContext, 0, 0, SaverSettings.Width, SaverSettings.Height,
           BLACKNESS);
    return true;
}

// Needs a picture. The palette is animated before the row is painted, so the new row appears with
// the current colours.
void ShowFrameStep()
{
    const FrameOutput& step = DisplaySurface.picture->step;
    if (step.animatedEntries != nullptr) {
        AnimatePalette(DisplaySurface.palette, 0, CycleEntryCount, step.animatedEntries);
    }
    if (step.rowComposed) PaintScanline(step.row, step.blockSize);
}

// blockSize must be at least 1, or the block loop would not advance. Blocks take the colour of
// their leftmost pixel: with maxX 9 and blockSize 4 they start at 0, 4 and 8, and the last reaches
// past the row's end.
void PaintScanline(uint16_t y, uint16_t blockSize)
{
    const HDC dc = DisplaySurface.deviceContext;
    const ImageStateRecord& image = DisplaySurface.picture->ImageState;
    if (blockSize == 1) {
        SetDIBitsToDevice(dc, 0, y, image.maxX, 1, 0, 0, 0, 1, image.scanline,
                          DisplaySurface.scanlineHeader, DIB_PAL_COLORS);
        return;
    }
    // A 32-bit x can pass maxX even at 65535, where a 16-bit one would wrap to 0 and loop on.
    for (uint32_t x = 0; x <= image.maxX; x += blockSize) {
        RECT block;
        SetRect(&block, static_cast<int>(x), y, static_cast<int>(x + blockSize), y + blockSize);
        const HBRUSH brush = CreateSolidBrush(PALETTEINDEX(image.scanline[x]));
        FillRect(dc, &block, brush);
        // One brush is made per block, so keeping them would use up GDI objects within a few rows.
        DeleteObject(brush);
    }
}

bool ReleaseDisplaySurface()
{
    DisplaySurface.picture.reset();
    // LocalFree returns null on success, which clears the pointer so that a later allocation makes
    // a new header.
    DisplaySurface.scanlineHeader =
        static_cast<BITMAPINFO*>(LocalFree(DisplaySurface.scanlineHeader));
    PatBlt(DisplaySurface.deviceContext, 0, 0, SaverSettings.Width, SaverSettings.Height,
           BLACKNESS);
    if (DisplaySurface.palette != 0) DestroyPalette();
    ReleaseDC(DisplaySurface.window, DisplaySurface.deviceContext);
    DisplaySurface.deviceContext = 0;
    return true;
}
