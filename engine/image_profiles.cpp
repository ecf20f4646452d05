/*
 * Prepares an image in one pass: settings are copied into the image state and palette, the palette
 * and wave table are renewed, random parameters are drawn, and the row and column profiles are
 * averaged from that table. All draws advance the picture's one generator, so their order decides
 * what a given seed produces. The profiles come last because they read the wave table, wave count,
 * type, offsets and periods set before them.
 */
#include "engine/image_profiles.h"

#include <algorithm>
#include <cstdlib>

#include "engine/cycle_palette.h"
#include "engine/pattern_type_table.h"
#include "engine/picture.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/wave_tables.h"

namespace {

// All stored and used as float32 values.
const float UnitScale = static_cast<float>(1.0 / 32767.0);  // 2^-15 + 2^-30
const float XorScaleBase = 0.05f;
const float PeriodSpan = 2.0f;
const float FinePeriodBase = 0.1f;
const float CoarsePeriodBase = 0.4f;
const float DecayBase = 0.84f;
const float DecaySpan = 0.15f;

float RandomFraction(RandomState& random, float base, float span)
{
    const int16_t r = Rand15(random);
    return static_cast<float>(static_cast<double>(r) * UnitScale * span + base);
}

float RandomXorScale(RandomState& random)
{
    const int16_t r = Rand15(random);
    return static_cast<float>(static_cast<double>(r) * UnitScale + XorScaleBase);
}

// Needs a wave count of at least 1. Even 31 samples of magnitude 32768 sum to 1,015,808, well
// within 32 bits; the division truncates toward zero, so -7 over 2 waves gives -3.
int16_t ProfileEntry(const Picture& picture, int32_t position, const float* periods,
                     bool signedSamples)
{
    const uint16_t n = picture.ImageState.waveCount;
    int32_t sum = 0;
    for (int k = n - 1; k >= 0; --k) {
        const int16_t sample =
            WaveSample(picture.WaveTable, static_cast<double>(position) / periods[k]);
        sum += signedSamples ? sample : std::abs(sample);
    }
    return static_cast<int16_t>(sum / n);
}

void FillProfiles(Picture& picture)
{
    ImageStateRecord& ImageState = picture.ImageState;
    const SaverSettingsRecord& settings = picture.SaverSettings;
    const bool signedSamples = UsesSignedProfiles(ImageState.patternType);
    // The end is inclusive: Height + 1 entries are filled, within the Height + 2 allocated.
    for (int32_t j = 0; j <= settings.Height; ++j) {
        ImageState.RowProfile[j] =
            ProfileEntry(picture, ImageState.rowOffset + j, ImageState.rowPeriods, signedSamples);
    }
    for (int32_t i = 0; i <= settings.Width; ++i) {
        ImageState.ColumnProfile[i] = ProfileEntry(picture, ImageState.columnOffset + i,
                                                   ImageState.columnPeriods, signedSamples);
    }
}

}  // namespace

int16_t WaveSample(const WaveTableArray& WaveTable, double q)
{
    // The mask equals a remainder because the table size is a power of two: q = 2050.7 truncates
    // to 2050 and reads entry 2.
    return WaveTable[static_cast<uint32_t>(static_cast<int64_t>(q)) & (WaveTableSize - 1)];
}

void StartNewImage(Picture& picture, DWORD now)
{
    ImageStateRecord& ImageState = picture.ImageState;
    const SaverSettingsRecord& settings = picture.SaverSettings;
    CyclePalette* palette = &picture.palette;
    RandomState& random = picture.random;

    // The image side divides by the wave count and holds 31 periods per
    // direction, so a hand-edited Waves outside 1..31 is brought into it.
    const uint16_t waves = std::clamp<uint16_t>(settings.Waves, 1, MaxWaves);

    ImageState.waveCount = waves;
    palette->renewIntervalMs = static_cast<uint32_t>(settings.Tweak) * 1000u;
    palette->shifted = static_cast<int16_t>(settings.Shifted);
    SelectEffect(picture, static_cast<int16_t>(settings.Effect));
    // A higher Rate shortens the tick: 38 gives 63 ms, 100 gives 1 ms.
    ImageState.tickIntervalMs = static_cast<int16_t>(101 - settings.Rate);
    ImageState.patternType = settings.Type;
    ImageState.holdTimeMs = int32_t{static_cast<int16_t>(settings.Delay)} * 1000;
    // Here Waves is only the upper limit: 30 gives 1 to 30 waves. The drawn type is 0 to 18, so
    // type 19 appears only when set explicitly.
    if (ImageState.patternType >= RandomPatternSetting) {
        ImageState.waveCount = static_cast<uint16_t>(Rand15(random) % waves + 1);
        ImageState.patternType = static_cast<uint16_t>(Rand15(random) % RandomChoiceTypes);
    }
    palette->holdWaveTable = 0;
    SetFreqRange(*palette, static_cast<int16_t>(Rand15(random) % 8 + 4));
    SetDecay(*palette, DecayBase, DecaySpan);
    RenewPalette(picture, now);

    ImageState.columnOffset = static_cast<int16_t>(Rand15(random) % 235);
    ImageState.rowOffset = static_cast<int16_t>(Rand15(random) % 235);
    ImageState.columnXorScale = RandomXorScale(random);
    ImageState.rowXorScale = RandomXorScale(random);
    // Adding 1 keeps both divisors above zero.
    ImageState.mirrorDivisor = static_cast<uint16_t>(Rand15(random) % 12000 + 1);
    ImageState.xorDivisor = static_cast<uint16_t>(Rand15(random) % 12 + 1);

    float periodBase = FinePeriodBase;
    // Read only after SelectEffect and RenewPalette have run on this palette. A coarse image gets
    // longer periods, a mirror divisor of at least 2049 and a shift of 6 or 7.
    if (palette->coarse != 0) {
        periodBase = CoarsePeriodBase;
        ImageState.mirrorDivisor = static_cast<uint16_t>(ImageState.mirrorDivisor + 2048);
        ImageState.shift = static_cast<uint8_t>(Rand15(random) % 2 + 6);
    } else {
        ImageState.shift = 6;
    }
    // Draws all 31 pairs whatever the wave count, so the number of draws here is constant; type 16
    // also reads the second period when there is only one wave.
    for (int i = 0; i < MaxWaves; ++i) {
        ImageState.columnPeriods[i] = RandomFraction(random, periodBase, PeriodSpan);
        ImageState.rowPeriods[i] = RandomFraction(random, periodBase, PeriodSpan);
    }

    FillProfiles(picture);
    ImageState.currentRow = 0;
    ImageState.blockSize = 16;
    // The per-image tables of the pattern types are kept by this number, so it must change for
    // them to be rebuilt with the new periods and divisors.
    ++ImageState.imageNumber;
}
