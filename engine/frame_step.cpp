/*
 * Advances the animation by one step: a palette tick, then one row of blocks unless a finished
 * image is on hold. The end of the last pass sets the hold and prepares the next image.
 */
#include "engine/frame_step.h"

#include "engine/image_profiles.h"
#include "engine/palette_animation.h"
#include "engine/pattern_types.h"
#include "platform/system/tick_count.h"
#include "saver/display_surface.h"

void FrameStep()
{
    if (!DisplaySurface.allocated) return;
    CyclePalette* palette = DisplaySurface.palette;

    TickPalette(palette, ImageState.tickIntervalMs);
    if (GetTickCount() < ImageState.drawStartAt) {
        palette->holdWaveTable = 0;  // holding a finished image
        return;
    }
    palette->holdWaveTable = 1;
    ComposeScanline();
    PaintScanline(ImageState.currentRow, ImageState.blockSize);

    ImageState.currentRow = static_cast<uint16_t>(ImageState.currentRow + ImageState.blockSize);
    if (ImageState.currentRow <= ImageState.maxY) return;

    if (ImageState.blockSize >= 3) {
        ImageState.currentRow = 0;
        ImageState.blockSize = static_cast<uint16_t>(ImageState.blockSize / 2);
        // Passes go 16, 8, then 1, or 2 in low colour; the size 4 is never painted.
        if (ImageState.blockSize == 4) ImageState.blockSize = palette->lowColour != 0 ? 2 : 1;
        return;
    }
    // Set before the preparation, whose time therefore counts towards the hold.
    ImageState.drawStartAt = GetTickCount() + static_cast<uint32_t>(ImageState.holdTimeMs);
    StartNewImage();
}
