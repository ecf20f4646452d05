/*
 * Makes, restarts and frees a picture together with the three zeroed buffers its image state
 * points to. Making one seeds the generator, takes the size from the screen, allocates the buffers
 * and only then starts the first image. A restart reseeds and starts a new image but keeps the
 * buffers, so the size has to stay what it was when they were allocated.
 */
#include "engine/picture.h"

#include <algorithm>

#include "platform/system/local_memory.h"

namespace {

template <typename T>
T* Allocate(size_t count)
{
    return static_cast<T*>(LocalAlloc(LMEM_ZEROINIT, count * sizeof(T)));
}

}  // namespace

Picture::~Picture()
{
    LocalFree(ImageState.ColumnProfile);
    LocalFree(ImageState.RowProfile);
    LocalFree(ImageState.scanline);
}

std::unique_ptr<Picture> MakePicture(const SaverSettingsRecord& settings,
                                     const PictureScreen& screen, DWORD now)
{
    auto picture = std::make_unique<Picture>();
    SeedRand15(picture->random, static_cast<uint16_t>(now & 0xFFFF));
    picture->SaverSettings = settings;
    picture->SaverSettings.Width = screen.width;
    picture->SaverSettings.Height = screen.height;
    picture->palette.lowColour = screen.lowColour ? 1 : 0;
    picture->devicePalette = static_cast<int16_t>(screen.animatesPalette ? RC_PALETTE : 0);

    const int16_t width = screen.width;
    const int16_t height = screen.height;
    ImageStateRecord& image = picture->ImageState;
    image.maxX = static_cast<uint16_t>(width - 1);
    image.maxY = static_cast<uint16_t>(height - 1);
    // A screen without area has nothing to paint; its sizes would wrap below.
    if (width < 1 || height < 1) return nullptr;
    const size_t rowBytes = (static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
    // The larger of two sizes wins: width 637 gives 640 (rounded up to a multiple of 4) over 639,
    // width 640 gives 642 over 640.
    const size_t scanlineBytes = std::max(static_cast<size_t>(width) + 2, rowBytes);
    image.ColumnProfile = Allocate<int16_t>(static_cast<size_t>(width) + 2);
    image.RowProfile = Allocate<int16_t>(static_cast<size_t>(height) + 2);
    image.scanline = Allocate<uint8_t>(scanlineBytes);
    if (image.ColumnProfile == nullptr || image.RowProfile == nullptr ||
        image.scanline == nullptr) {
        // Dropping the half-made picture runs its destructor, which frees whichever blocks were
        // obtained.
        return nullptr;
    }
    Rand15(picture->random);  // one draw that belongs to the order of the first image's draws
    image.drawStartAt = now;
    StartNewImage(*picture, now);
    return picture;
}

void RestartPicture(Picture& picture, const SaverSettingsRecord& settings, DWORD now)
{
    SeedRand15(picture.random, static_cast<uint16_t>(now & 0xFFFF));
    // The assignment below overwrites Width and Height too, so the size the buffers were allocated
    // for is saved first and put back.
    const int16_t width = picture.SaverSettings.Width;
    const int16_t height = picture.SaverSettings.Height;
    picture.SaverSettings = settings;
    picture.SaverSettings.Width = width;
    picture.SaverSettings.Height = height;
    StartNewImage(picture, now);
}
