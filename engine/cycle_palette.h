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

#include "platform/drawing/gdi.h"
#include "platform/types.h"

constexpr int16_t CycleEntryCount = 235;

struct Picture;

// A record as at creation: entries black, reserved for animation.
struct CyclePalette {
    CyclePalette();

    LOGPALETTE logPalette;  // the 235 entries
    int32_t redStep = 0;
    int32_t blueStep = 0;
    int32_t greenStep = 0;
    int32_t redFreq = 0;
    int32_t greenFreq = 0;
    int32_t blueFreq = 0;
    int32_t redPhase = 0;
    int32_t greenPhase = 0;
    int32_t bluePhase = 0;
    uint32_t renewIntervalMs = 15000;
    uint32_t renewAt = 0;
    uint32_t nextTickAt = 0;
    float decayBase = 0.5f;
    float decaySpan = 0.4f;
    int16_t entryCount = CycleEntryCount;
    int16_t freqRange = 0;
    int16_t stripeFreq = 0;
    int16_t holdWaveTable = 0;
    int16_t shifted = 1;
    int16_t striped = 0;
    int16_t bugify = 0;
    int16_t coarse = 0;
    int16_t paletteDevice = 1;  // cleared by a tick on a device that cannot animate entries
    int16_t lowColour = 0;
    int16_t frozen = 0;

    PALETTEENTRY* Entries() { return logPalette.palPalEntries; }
    const PALETTEENTRY* Entries() const { return logPalette.palPalEntries; }
};

void SelectEffect(Picture& picture, int16_t effect);
void DrawEffectFlags(Picture& picture);
void SetFreqRange(CyclePalette& palette, int16_t range);
void SetDecay(CyclePalette& palette, float base, float span);
// A new palette at `now`: a new WaveTable unless it is held, new frequencies
// and phases, every entry computed afresh, and the next renewal's deadline.
void RenewPalette(Picture& picture, DWORD now);
void ComputeEntry(Picture& picture, int16_t index);
void BugifyPass(Picture& picture);

// Value number n of a channel with the given frequency and phase.
BYTE ChannelValue(const Picture& picture, int32_t freq, int32_t phase, int32_t n);
