// The cycling palette: 235 animated entries, the random parameters they are
// generated from, the effect flags and the deadlines of the animation.
//
// Each colour channel is an endless sequence of byte values; value number n of
// a channel with frequency f and phase p is |WaveTable[(f n + p) mod 2048]| >> 6,
// scaled by a sine stripe when the Striped effect is in force. Entry i holds one
// value of each channel's sequence and each channel counts the next value to
// be generated.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/drawing/gdi.h"
#include "platform/types.h"

constexpr int16_t CycleEntryCount = 235;

struct CyclePalette {
    LOGPALETTE logPalette;  // the 235 entries, owned by the record
    int32_t redStep;
    int32_t blueStep;
    int32_t greenStep;
    int32_t redFreq;
    int32_t greenFreq;
    int32_t blueFreq;
    int32_t redPhase;
    int32_t greenPhase;
    int32_t bluePhase;
    uint32_t renewIntervalMs;
    uint32_t renewAt;
    uint32_t nextTickAt;
    float decayBase;
    float decaySpan;
    int16_t entryCount;
    int16_t freqRange;
    int16_t stripeFreq;
    int16_t holdWaveTable;
    int16_t shifted;
    int16_t striped;
    int16_t bugify;
    int16_t coarse;
    int16_t paletteDevice;
    int16_t lowColour;
    int16_t frozen;
    HDC hdc;

    PALETTEENTRY* Entries() { return logPalette.palPalEntries; }
};

// The platform palette made from the record's entries, and the palette that
// was selected into the device context before it.
extern HPALETTE gdiPalette;
extern HPALETTE previousPalette;
// The effect last given to SelectEffect; renewals by the palette tick use it.
extern int16_t currentEffect;

// Makes the palette, selects it into the device context and realises it.
CyclePalette* CreateCyclePalette(HDC hdc);
// Puts the previous palette back, deletes the platform palette, frees the record.
BOOL DestroyCyclePalette(CyclePalette* palette);

void SelectEffect(CyclePalette* palette, int16_t effect);
void DrawEffectFlags(CyclePalette* palette);
void SetFreqRange(CyclePalette* palette, int16_t range);
void SetDecay(CyclePalette* palette, float base, float span);
void RenewPalette(CyclePalette* palette);
void ComputeEntry(CyclePalette* palette, int16_t index);
void BugifyPass(CyclePalette* palette);

// Value number n of a channel with the given frequency and phase.
BYTE ChannelValue(const CyclePalette* palette, int32_t freq, int32_t phase, int32_t n);

// The palette module's state as at program start (no palette, effect 4).
void ResetCyclePaletteModule();
