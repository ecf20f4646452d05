/*
 * Generates the colours of the cycling palette from a wave table and a few random parameters. A
 * renewal restarts the three channel counters and fills the entries in ascending order; later
 * ComputeEntry calls carry the same sequences on from there. The effect flags must be settled
 * before a renewal, which reads them to choose the table, the stripes and the darkening. All draws
 * come from picture.random, so adding or reordering one changes every later result.
 */
#include "engine/cycle_palette.h"

#include <cstdlib>
#include <cstring>

#include "engine/picture.h"
#include "engine/random.h"
#include "engine/wave_tables.h"

namespace {

// The float32 values nearest to 1/32766 and 1/32767.
const float StripeScale = static_cast<float>(1.0 / 32766.0);
const float DecayScale = static_cast<float>(1.0 / 32767.0);
// Once the darkening scale would fall below this, it starts again at full brightness.
const float DecayFloor = 0.00001f;

constexpr int16_t EffectBugify = 0;
constexpr int16_t EffectStriped = 1;
constexpr int16_t EffectSmooth = 2;
constexpr int16_t EffectCourse = 3;

// Index arithmetic wraps as 32-bit words would rather than overflowing; for
// every count the palette reaches it is the plain signed product and sum.
int TableIndex(int32_t a, int32_t b, int32_t c)
{
    // The mask is a true modulo only because the table size is a power of two; it also brings
    // negative indices into range. Frequency 5, n 500 and phase 100 give 2600, which wraps to 552.
    const uint32_t index =
        static_cast<uint32_t>(a) * static_cast<uint32_t>(b) + static_cast<uint32_t>(c);
    return static_cast<int>(index & (WaveTableSize - 1));
}

BYTE Scaled(BYTE value, float factor)
{
    // The fraction is cut off, not rounded. The factor must stay within 0 to 1 for the result to
    // fit a byte.
    return static_cast<BYTE>(static_cast<double>(value) * static_cast<double>(factor));
}

}  // namespace

BYTE ChannelValue(const Picture& picture, int32_t freq, int32_t phase, int32_t n)
{
    const CyclePalette* palette = &picture.palette;
    const int16_t wave = picture.WaveTable[TableIndex(freq, n, phase)];
    // Magnitudes up to 16383 map onto 0 to 255; a sample of -6400 gives 100.
    BYTE value = static_cast<BYTE>(std::abs(wave) >> 6);
    if (palette->striped != 0) {
        // The stripe depends on n alone, not on frequency or phase, so channels at the same n are
        // dimmed by the same factor.
        const int32_t stripe = std::abs(SineTable[TableIndex(n, palette->stripeFreq, 0)]);
        const float factor = static_cast<float>(static_cast<double>(stripe) * StripeScale);
        value = Scaled(value, factor);
    }
    return value;
}

CyclePalette::CyclePalette() : logPalette{}
{
    for (int i = 0; i < CycleEntryCount; ++i) Entries()[i].peFlags = PC_RESERVED;
    logPalette.palNumEntries = CycleEntryCount;
    logPalette.palVersion = 0x300;
}

void SelectEffect(Picture& picture, int16_t effect)
{
    // Kept so that a later palette tick can draw the flags again for the same effect.
    picture.currentEffect = effect;
    DrawEffectFlags(picture);
}

void DrawEffectFlags(Picture& picture)
{
    CyclePalette* palette = &picture.palette;
    RandomState& random = picture.random;
    palette->bugify = 0;
    palette->striped = 0;
    // Drawn even for the effects that overwrite it below, so each effect uses up this draw.
    palette->coarse = static_cast<int16_t>(Rand15(random) % 2);
    switch (picture.currentEffect) {
    case EffectBugify: palette->bugify = 1; break;
    case EffectStriped: palette->striped = 1; break;
    case EffectSmooth: palette->coarse = 0; break;
    case EffectCourse: palette->coarse = 1; break;
    default:  // Random
        palette->bugify = Rand15(random) % 6 == 1 ? 1 : 0;
        // Striped is tried only when Bugify was not chosen, so the two are never both set.
        if (palette->bugify == 0) palette->striped = Rand15(random) % 6 == 1 ? 1 : 0;
        break;
    }
}

void SetFreqRange(CyclePalette& palette, int16_t range) { palette.freqRange = range; }

void SetDecay(CyclePalette& palette, float base, float span)
{
    palette.decayBase = base;
    palette.decaySpan = span;
}

void RenewPalette(Picture& picture, DWORD now)
{
    CyclePalette* palette = &picture.palette;
    RandomState& random = picture.random;
    palette->renewAt = now + palette->renewIntervalMs;
    // The frame step holds the table while an image is being painted, so a renewal then changes
    // only the colours.
    if (palette->holdWaveTable == 0) {
        BuildWaveTable(picture.WaveTable, random, palette->coarse);
        ++picture.waveTableVersion;
    }
    // A range below 1 would divide by zero; the image side always sets 4 to 11.
    const int16_t range = palette->freqRange > 0 ? palette->freqRange : 1;
    // Frequencies run from 2 to range + 1; a range of 4 and a draw of 7 give 5.
    palette->redFreq = Rand15(random) % range + 2;
    palette->greenFreq = Rand15(random) % range + 2;
    palette->blueFreq = Rand15(random) % range + 2;
    palette->redPhase = Rand15(random) % CycleEntryCount;
    palette->greenPhase = Rand15(random) % CycleEntryCount;
    palette->bluePhase = Rand15(random) % CycleEntryCount;
    palette->stripeFreq = static_cast<int16_t>(Rand15(random) % 15 + 5);
    // Must precede the loop, which leaves each counter at 235, the number of the next value to
    // enter.
    palette->redStep = palette->blueStep = palette->greenStep = 0;
    for (int16_t i = 0; i < CycleEntryCount; ++i) ComputeEntry(picture, i);
    if (palette->bugify != 0) {
        BugifyPass(picture);
        // Darkened entries cannot be continued from the channel sequences, so ticks rotate the
        // existing ones instead.
        palette->frozen = 1;
    } else {
        palette->frozen = 0;
    }
}

// The index selects only the slot; the counters select the values, so the order of calls matters.
void ComputeEntry(Picture& picture, int16_t index)
{
    CyclePalette* palette = &picture.palette;
    PALETTEENTRY& entry = palette->Entries()[index];
    entry.peRed = ChannelValue(picture, palette->redFreq, palette->redPhase, palette->redStep++);
    entry.peGreen =
        ChannelValue(picture, palette->greenFreq, palette->greenPhase, palette->greenStep++);
    entry.peBlue =
        ChannelValue(picture, palette->blueFreq, palette->bluePhase, palette->blueStep++);
    entry.peFlags = PC_RESERVED;
}

void BugifyPass(Picture& picture)
{
    CyclePalette* palette = &picture.palette;
    float scale = 1.0f;
    const int16_t r = Rand15(picture.random);
    const float decay = static_cast<float>(
        static_cast<double>(r) * DecayScale * palette->decaySpan + palette->decayBase);
    // Entry 0 keeps its brightness and each next one is dimmed by a further factor of decay. At
    // 0.84 the scale drops under the floor after entry 66, so entry 67 is bright again; at 0.99 it
    // never restarts within the palette.
    for (int i = 0; i < CycleEntryCount; ++i) {
        PALETTEENTRY& entry = palette->Entries()[i];
        entry.peRed = Scaled(entry.peRed, scale);
        entry.peGreen = Scaled(entry.peGreen, scale);
        entry.peBlue = Scaled(entry.peBlue, scale);
        const double product = static_cast<double>(decay) * static_cast<double>(scale);
        scale = product < static_cast<double>(DecayFloor) ? 1.0f : static_cast<float>(product);
    }
}
