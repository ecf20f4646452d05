#include "engine/palette_animation.h"

#include <cstring>

#include "platform/drawing/gdi.h"
#include "platform/system/tick_count.h"

void TickPalette(CyclePalette* palette, int32_t intervalMs)
{
    if (palette->nextTickAt >= GetTickCount()) return;
    PaletteTick(palette);
    palette->nextTickAt = GetTickCount() + static_cast<uint32_t>(intervalMs);
}

void PaletteTick(CyclePalette* palette)
{
    if (palette->paletteDevice == 0) return;
    palette->paletteDevice = static_cast<int16_t>(GetDeviceCaps(palette->hdc, RASTERCAPS) & RC_PALETTE);

    if (palette->renewAt < GetTickCount()) {
        DrawEffectFlags(palette);
        RenewPalette(palette);
    }

    PALETTEENTRY* entries = palette->Entries();
    const PALETTEENTRY leaving = entries[0];
    std::memmove(&entries[0], &entries[1], (CycleEntryCount - 1) * sizeof(PALETTEENTRY));

    if (palette->frozen != 0) {
        entries[CycleEntryCount - 1] = leaving;
    } else {
        ComputeEntry(palette, CycleEntryCount - 1);
        if (palette->shifted != 0) {
            // Green moves one more place and blue two more; each source lies
            // above its target, so the ascending order reads unchanged values.
            for (int i = 0; i < CycleEntryCount - 1; ++i) {
                entries[i].peGreen = entries[i + 1].peGreen;
                if (i < CycleEntryCount - 2) entries[i].peBlue = entries[i + 2].peBlue;
            }
            entries[234].peGreen =
                ChannelValue(palette, palette->greenFreq, palette->greenPhase, palette->greenStep++);
            entries[233].peBlue =
                ChannelValue(palette, palette->blueFreq, palette->bluePhase, palette->blueStep++);
            entries[234].peBlue =
                ChannelValue(palette, palette->blueFreq, palette->bluePhase, palette->blueStep++);
        }
    }
    AnimatePalette(gdiPalette, 0, CycleEntryCount, entries);
}
