#include "engine/cycle_palette.h"

#include <cstdlib>
#include <cstring>

#include "engine/random.h"
#include "engine/wave_tables.h"
#include "platform/system/tick_count.h"

HPALETTE gdiPalette = 0;
HPALETTE previousPalette = 0;
int16_t currentEffect = 4;

namespace {

// The float32 values nearest to 1/32766 and 1/32767.
const float StripeScale = static_cast<float>(1.0 / 32766.0);
const float DecayScale = static_cast<float>(1.0 / 32767.0);
const float DecayFloor = 0.00001f;

constexpr int16_t EffectBugify = 0;
constexpr int16_t EffectStriped = 1;
constexpr int16_t EffectSmooth = 2;
constexpr int16_t EffectCourse = 3;

// Index arithmetic wraps as 32-bit words would rather than overflowing; for
// every count the palette reaches it is the plain signed product and sum.
int TableIndex(int32_t a, int32_t b, int32_t c)
{
    const uint32_t index = static_cast<uint32_t>(a) * static_cast<uint32_t>(b) + static_cast<uint32_t>(c);
    return static_cast<int>(index & (WaveTableSize - 1));
}

BYTE Scaled(BYTE value, float factor)
{
    return static_cast<BYTE>(static_cast<double>(value) * static_cast<double>(factor));
}

}  // namespace

BYTE ChannelValue(const CyclePalette* palette, int32_t freq, int32_t phase, int32_t n)
{
    const int16_t wave = WaveTable[TableIndex(freq, n, phase)];
    BYTE value = static_cast<BYTE>(std::abs(wave) >> 6);
    if (palette->striped != 0) {
        const int32_t stripe = std::abs(SineTable[TableIndex(n, palette->stripeFreq, 0)]);
        const float factor = static_cast<float>(static_cast<double>(stripe) * StripeScale);
        value = Scaled(value, factor);
    }
    return value;
}

CyclePalette* CreateCyclePalette(HDC hdc)
{
    auto* palette = new CyclePalette{};
    for (int i = 0; i < CycleEntryCount; ++i) palette->Entries()[i].peFlags = PC_RESERVED;
    palette->logPalette.palNumEntries = CycleEntryCount;
    palette->logPalette.palVersion = 0x300;

    palette->paletteDevice = 1;
    palette->lowColour = GetDeviceCaps(hdc, BITSPIXEL) < 8 ? 1 : 0;
    palette->hdc = hdc;
    palette->renewIntervalMs = 15000;
    palette->holdWaveTable = 0;
    palette->shifted = 1;
    palette->decayBase = 0.5f;
    palette->decaySpan = 0.4f;
    palette->entryCount = CycleEntryCount;

    gdiPalette = CreatePalette(&palette->logPalette);
    previousPalette = SelectPalette(hdc, gdiPalette, FALSE);
    RealizePalette(hdc);
    return palette;
}

BOOL DestroyCyclePalette(CyclePalette* palette)
{
    UnrealizeObject(previousPalette);
    SelectPalette(palette->hdc, previousPalette, FALSE);
    RealizePalette(palette->hdc);
    DeleteObject(gdiPalette);
    gdiPalette = 0;
    delete palette;
    return TRUE;
}

void SelectEffect(CyclePalette* palette, int16_t effect)
{
    currentEffect = effect;
    DrawEffectFlags(palette);
}

void DrawEffectFlags(CyclePalette* palette)
{
    palette->bugify = 0;
    palette->striped = 0;
    palette->coarse = static_cast<int16_t>(Rand15() % 2);
    switch (currentEffect) {
    case EffectBugify: palette->bugify = 1; break;
    case EffectStriped: palette->striped = 1; break;
    case EffectSmooth: palette->coarse = 0; break;
    case EffectCourse: palette->coarse = 1; break;
    default:  // Random
        palette->bugify = Rand15() % 6 == 1 ? 1 : 0;
        if (palette->bugify == 0) palette->striped = Rand15() % 6 == 1 ? 1 : 0;
        break;
    }
}

void SetFreqRange(CyclePalette* palette, int16_t range) { palette->freqRange = range; }

void SetDecay(CyclePalette* palette, float base, float span)
{
    palette->decayBase = base;
    palette->decaySpan = span;
}

void RenewPalette(CyclePalette* palette)
{
    palette->renewAt = GetTickCount() + palette->renewIntervalMs;
    if (palette->holdWaveTable == 0) BuildWaveTable(palette->coarse);
    // A range below 1 would divide by zero; the image side always sets 4 to 11.
    const int16_t range = palette->freqRange > 0 ? palette->freqRange : 1;
    palette->redFreq = Rand15() % range + 2;
    palette->greenFreq = Rand15() % range + 2;
    palette->blueFreq = Rand15() % range + 2;
    palette->redPhase = Rand15() % CycleEntryCount;
    palette->greenPhase = Rand15() % CycleEntryCount;
    palette->bluePhase = Rand15() % CycleEntryCount;
    palette->stripeFreq = static_cast<int16_t>(Rand15() % 15 + 5);
    palette->redStep = palette->blueStep = palette->greenStep = 0;
    for (int16_t i = 0; i < CycleEntryCount; ++i) ComputeEntry(palette, i);
    if (palette->bugify != 0) {
        BugifyPass(palette);
        palette->frozen = 1;
    } else {
        palette->frozen = 0;
    }
}

void ComputeEntry(CyclePalette* palette, int16_t index)
{
    PALETTEENTRY& entry = palette->Entries()[index];
    entry.peRed = ChannelValue(palette, palette->redFreq, palette->redPhase, palette->redStep++);
    entry.peGreen = ChannelValue(palette, palette->greenFreq, palette->greenPhase, palette->greenStep++);
    entry.peBlue = ChannelValue(palette, palette->blueFreq, palette->bluePhase, palette->blueStep++);
    entry.peFlags = PC_RESERVED;
}

void BugifyPass(CyclePalette* palette)
{
    float scale = 1.0f;
    const int16_t r = Rand15();
    const float decay = static_cast<float>(static_cast<double>(r) * DecayScale * palette->decaySpan +
                                           palette->decayBase);
    for (int i = 0; i < CycleEntryCount; ++i) {
        PALETTEENTRY& entry = palette->Entries()[i];
        entry.peRed = Scaled(entry.peRed, scale);
        entry.peGreen = Scaled(entry.peGreen, scale);
        entry.peBlue = Scaled(entry.peBlue, scale);
        const double product = static_cast<double>(decay) * static_cast<double>(scale);
        scale = product < static_cast<double>(DecayFloor) ? 1.0f : static_cast<float>(product);
    }
}

void ResetCyclePaletteModule()
{
    gdiPalette = 0;
    previousPalette = 0;
    currentEffect = 4;
}
