#include "saver/display_surface.h"

#include <algorithm>
#include <cstring>

#include "engine/image_profiles.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "platform/system/debug_output.h"
#include "platform/system/local_memory.h"
#include "platform/system/tick_count.h"
#include "platform/windows/window.h"

DisplaySurfaceRecord DisplaySurface{};

namespace {

void FillScanlineHeader(BITMAPINFO* info)
{
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = ImageState.maxX + 1;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = CycleEntryCount;
    // With DIB_PAL_COLORS the table holds palette indices: pixel value i shows
    // entry i of the palette realised in the device context.
    for (WORD i = 0; i < CycleEntryCount; ++i) std::memcpy(info->bmiColors + 2 * i, &i, sizeof i);
}

template <typename T>
T* Allocate(size_t count)
{
    return static_cast<T*>(LocalAlloc(LMEM_ZEROINIT, count * sizeof(T)));
}

}  // namespace

bool AllocateDisplaySurface()
{
    const int16_t width = SaverSettings.Width;
    const int16_t height = SaverSettings.Height;
    // A start-up repeated after a failed allocation keeps what the first one got.
    if (DisplaySurface.palette == nullptr) {
        DisplaySurface.palette = CreateCyclePalette(DisplaySurface.deviceContext);
    }
    ImageState.maxX = static_cast<uint16_t>(width - 1);
    ImageState.maxY = static_cast<uint16_t>(height - 1);

    // A window without area has nothing to paint; its sizes would wrap below.
    if (width >= 1 && height >= 1) {
        const size_t rowBytes = (static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
        const size_t scanlineBytes = std::max(static_cast<size_t>(width) + 2, rowBytes);
        if (ImageState.ColumnProfile == nullptr) {
            ImageState.ColumnProfile = Allocate<int16_t>(static_cast<size_t>(width) + 2);
        }
        if (ImageState.RowProfile == nullptr) {
            ImageState.RowProfile = Allocate<int16_t>(static_cast<size_t>(height) + 2);
        }
        if (ImageState.scanline == nullptr) ImageState.scanline = Allocate<uint8_t>(scanlineBytes);
        if (DisplaySurface.scanlineHeader == nullptr) {
            DisplaySurface.scanlineHeader = Allocate<BITMAPINFO>(1);
        }
    }
    if (ImageState.ColumnProfile == nullptr || ImageState.RowProfile == nullptr ||
        ImageState.scanline == nullptr || DisplaySurface.scanlineHeader == nullptr) {
        OutputDebugString(AllocationFailureText);
        return false;
    }
    FillScanlineHeader(DisplaySurface.scanlineHeader);
    Rand15();  // one draw that belongs to the order of the first image's draws
    ImageState.drawStartAt = GetTickCount();
    DisplaySurface.allocated = true;
    return true;
}

bool FillBlack()
{
    PatBlt(DisplaySurface.deviceContext, 0, 0, SaverSettings.Width, SaverSettings.Height, BLACKNESS);
    return true;
}

void PaintScanline(uint16_t y, uint16_t blockSize)
{
    const HDC dc = DisplaySurface.deviceContext;
    if (blockSize == 1) {
        SetDIBitsToDevice(dc, 0, y, ImageState.maxX, 1, 0, 0, 0, 1, ImageState.scanline,
                          DisplaySurface.scanlineHeader, DIB_PAL_COLORS);
        return;
    }
    for (uint32_t x = 0; x <= ImageState.maxX; x += blockSize) {
        RECT block;
        SetRect(&block, static_cast<int>(x), y, static_cast<int>(x + blockSize), y + blockSize);
        const HBRUSH brush = CreateSolidBrush(PALETTEINDEX(ImageState.scanline[x]));
        FillRect(dc, &block, brush);
        DeleteObject(brush);
    }
}

bool ReleaseDisplaySurface()
{
    DisplaySurface.allocated = false;
    ImageState.ColumnProfile = static_cast<int16_t*>(LocalFree(ImageState.ColumnProfile));
    ImageState.RowProfile = static_cast<int16_t*>(LocalFree(ImageState.RowProfile));
    DisplaySurface.scanlineHeader = static_cast<BITMAPINFO*>(LocalFree(DisplaySurface.scanlineHeader));
    ImageState.scanline = static_cast<uint8_t*>(LocalFree(ImageState.scanline));
    PatBlt(DisplaySurface.deviceContext, 0, 0, SaverSettings.Width, SaverSettings.Height, BLACKNESS);
    if (DisplaySurface.palette != nullptr) DestroyCyclePalette(DisplaySurface.palette);
    DisplaySurface.palette = nullptr;
    ReleaseDC(DisplaySurface.window, DisplaySurface.deviceContext);
    DisplaySurface.deviceContext = 0;
    return true;
}
