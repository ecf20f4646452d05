#include "engine/palette_animation.h"

#include <cstring>

#include "engine/cycle_palette.h"
#include "engine/picture.h"

namespace {

uint32_t Word(const PALETTEENTRY& entry)
{
    uint32_t word;
    std::memcpy(&word, &entry, sizeof word);
    return word;
}

}  // namespace

void TickPalette(Picture& picture, int32_t intervalMs, DWORD now)
{
    CyclePalette* palette = &picture.palette;
    if (palette->nextTickAt >= now) return;
    PaletteTick(picture, now);
    palette->nextTickAt = now + static_cast<uint32_t>(intervalMs);
}

void PaletteTick(Picture& picture, DWORD now)
{
    CyclePalette* palette = &picture.palette;
    if (palette->paletteDevice == 0) return;
    palette->paletteDevice = picture.devicePalette;

    if (palette->renewAt < now) {
        DrawEffectFlags(picture);
        RenewPalette(picture, now);
    }

    PALETTEENTRY* entries = palette->Entries();
    const PALETTEENTRY leaving = entries[0];
    std::memmove(&entries[0], &entries[1], (CycleEntryCount - 1) * sizeof(PALETTEENTRY));

    if (palette->frozen != 0) {
        entries[CycleEntryCount - 1] = leaving;
    } else {
        ComputeEntry(picture, CycleEntryCount - 1);
        if (palette->shifted != 0) {
            // Green moves one more place and blue two more; each source lies
            // above its target, so the ascending order reads unchanged values.
            // As whole entries, which the compiler moves several at a time.
            const uint32_t green = Word(PALETTEENTRY{0, 0xFF, 0, 0});
            const uint32_t blue = Word(PALETTEENTRY{0, 0, 0xFF, 0});
            for (int i = 0; i < CycleEntryCount - 2; ++i) {
                const uint32_t word = (Word(entries[i]) & ~(green | blue)) |
                                      (Word(entries[i + 1]) & green) |
                                      (Word(entries[i + 2]) & blue);
                std::memcpy(&entries[i], &word, sizeof word);
            }
            entries[CycleEntryCount - 2].peGreen = entries[CycleEntryCount - 1].peGreen;
            entries[234].peGreen = ChannelValue(picture, palette->greenFreq, palette->greenPhase,
                                                palette->greenStep++);
            entries[233].peBlue =
                ChannelValue(picture, palette->blueFreq, palette->bluePhase, palette->blueStep++);
            entries[234].peBlue =
                ChannelValue(picture, palette->blueFreq, palette->bluePhase, palette->blueStep++);
        }
    }
    picture.step.animatedEntries = entries;
}
