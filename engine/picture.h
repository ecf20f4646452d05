// The picture: everything the saver shows, as one record. It is made from the
// settings and the screen it is shown on, stepped by FrameStep, and freed by
// dropping it; a picture made again from the same settings at the same moment
// shows the same screens. It knows nothing of windows: each step hands out what
// changed (palette entries to animate, a row of indices with its block size)
// for the one showing it to paint.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/cycle_palette.h"
#include "engine/image_profiles.h"
#include "engine/pattern_types.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/wave_tables.h"
#include "platform/drawing/gdi.h"
#include "platform/types.h"

// What the picture needs to know of the screen it is shown on.
struct PictureScreen {
    int16_t width = 0;
    int16_t height = 0;
    bool lowColour = false;       // fewer than 8 bits a pixel: the last pass paints 2-pixel blocks
    bool animatesPalette = true;  // the device can animate palette entries
};

// What the last frame step changed.
struct FrameOutput {
    // The entries 0..234 to animate, or null when the palette did not move.
    const PALETTEENTRY* animatedEntries = nullptr;
    // A composed row in ImageState.scanline: pixel x of it fills the square of
    // blockSize pixels at (x, row) for every x that is a multiple of blockSize,
    // or, with blockSize 1, the pixels 0 to maxX - 1 of the row.
    bool rowComposed = false;
    uint16_t row = 0;
    uint16_t blockSize = 0;
};

struct Picture {
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    SaverSettingsRecord SaverSettings{};  // as the picture was made; Width and Height its size
    RandomState random;
    WaveTableArray WaveTable{};
    uint32_t waveTableVersion = 0;  // counts rebuilds, so derived values can tell they are stale
    CyclePalette palette;
    // The effect last given to SelectEffect; renewals by the tick use it.
    int16_t currentEffect = 4;
    int16_t devicePalette = 1;  // nonzero where the device animates palettes
    ImageStateRecord ImageState{};
    ImageTables tables;
    FrameOutput step;
    // The animated entries of a step that renewed them after.
    PALETTEENTRY stepEntries[CycleEntryCount]{};
};

// Makes the picture at `now` (the generator seeded with its low 16 bits) and
// prepares its first image, which starts painting at once. Null when a block
// cannot be had or the screen has no area.
std::unique_ptr<Picture> MakePicture(const SaverSettingsRecord& settings,
                                     const PictureScreen& screen, DWORD now);

// Starts the picture over at `now` with new settings, keeping its size, its
// palette's course and its WaveTable: the generator seeded afresh and a new
// image, as a second erase of the saver window does.
void RestartPicture(Picture& picture, const SaverSettingsRecord& settings, DWORD now);
