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

// Every entry below the top three moves one place, its green one more and its
// blue two more: entry i takes red from i + 1, green from i + 2 and blue from
// i + 3, which lie above it, so the ascending order reads them before they
// change. As whole entries, which the compiler moves several at a time, twice
// as many where the processor has AVX2.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void ShiftChannels(PALETTEENTRY* entries, int last)
{
    const uint32_t green = Word(PALETTEENTRY{0, 0xFF, 0, 0});
    const uint32_t blue = Word(PALETTEENTRY{0, 0, 0xFF, 0});
    for (int i = 0; i + 3 <= last; ++i) {
        const uint32_t word = (Word(entries[i + 1]) & ~(green | blue)) |
                              (Word(entries[i + 2]) & green) | (Word(entries[i + 3]) & blue);
        std::memcpy(&entries[i], &word, sizeof word);
    }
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
    constexpr int Last = CycleEntryCount - 1;
    if (palette->frozen != 0 || palette->shifted == 0) {
        const PALETTEENTRY leaving = entries[0];
        std::memmove(&entries[0], &entries[1], Last * sizeof(PALETTEENTRY));
        if (palette->frozen != 0) {
            entries[Last] = leaving;
        } else {
            ComputeEntry(picture, Last);
        }
    } else {
        // The new values enter at the top.
        ShiftChannels(entries, Last);
        const PALETTEENTRY below = entries[Last - 1];
        const PALETTEENTRY top = entries[Last];
        ComputeEntry(picture, Last);
        const PALETTEENTRY made = entries[Last];
        entries[Last - 2] = PALETTEENTRY{below.peRed, top.peGreen, made.peBlue, below.peFlags};
        entries[Last - 1] = top;
        entries[Last - 1].peGreen = made.peGreen;
        entries[Last].peGreen =
            ChannelValue(picture, palette->greenFreq, palette->greenPhase, palette->greenStep++);
        entries[Last - 1].peBlue =
            ChannelValue(picture, palette->blueFreq, palette->bluePhase, palette->blueStep++);
        entries[Last].peBlue =
            ChannelValue(picture, palette->blueFreq, palette->bluePhase, palette->blueStep++);
    }
    picture.step.animatedEntries = entries;
}
