#include "engine/frame_step.h"

#include <algorithm>
#include <cstring>

#include "engine/image_profiles.h"
#include "engine/palette_animation.h"
#include "engine/pattern_types.h"

namespace {

// Where a finished image is held at `now`: the end of the hold or the palette's
// next tick. Ticks run once `now` has passed nextTickAt, comparing as plain
// unsigned numbers, so none comes after a nextTickAt of the largest count.
DWORD NextWhileHolding(const Picture& picture, DWORD now)
{
    const uint32_t nextTickAt = picture.palette.nextTickAt;
    if (nextTickAt < now) return now;
    const DWORD holdEnd = picture.ImageState.drawStartAt;
    return nextTickAt == 0xFFFFFFFFu ? holdEnd : std::min<DWORD>(holdEnd, nextTickAt + 1);
}

}  // namespace

DWORD FrameStep(Picture& picture, DWORD now)
{
    ImageStateRecord& image = picture.ImageState;
    CyclePalette& palette = picture.palette;
    picture.step = FrameOutput{};

    TickPalette(picture, image.tickIntervalMs, now);
    if (now < image.drawStartAt) {
        palette.holdWaveTable = 0;  // holding a finished image
        return NextWhileHolding(picture, now);
    }
    palette.holdWaveTable = 1;
    ComposeScanline(picture);
    picture.step.rowComposed = true;
    picture.step.row = image.currentRow;
    picture.step.blockSize = image.blockSize;

    image.currentRow = static_cast<uint16_t>(image.currentRow + image.blockSize);
    if (image.currentRow <= image.maxY) return now;

    if (image.blockSize >= 3) {
        image.currentRow = 0;
        image.blockSize = static_cast<uint16_t>(image.blockSize / 2);
        if (image.blockSize == 4) image.blockSize = palette.lowColour != 0 ? 2 : 1;
        return now;
    }
    image.drawStartAt = now + static_cast<uint32_t>(image.holdTimeMs);
    // The next image renews the entries; the step hands out the ones it moved.
    if (picture.step.animatedEntries != nullptr) {
        std::memcpy(picture.stepEntries, picture.step.animatedEntries, sizeof picture.stepEntries);
        picture.step.animatedEntries = picture.stepEntries;
    }
    StartNewImage(picture, now);
    return now;
}
