// The pattern types as the rest of the program sees them: how many there are,
// which of them an image of the random setting draws from, and what each one
// reads besides the two profile sums. ComposeScanline (pattern_types.cpp)
// composes each type; a new type is a case there and a row here.
#pragma once

#include <cstdint>

struct PatternTypeFacts {
    bool signedProfiles = false;  // its profiles sum the samples, not their magnitudes
    bool waveAverages = false;    // it reads each pixel's average of the waves
    bool columnWaves = false;     // it reads the column wave samples themselves
};

namespace pattern_rows {
constexpr PatternTypeFacts Sums{};
constexpr PatternTypeFacts SignedSums{.signedProfiles = true};
constexpr PatternTypeFacts Averages{
    .signedProfiles = true, .waveAverages = true, .columnWaves = true};
constexpr PatternTypeFacts Waves{.columnWaves = true};
}  // namespace pattern_rows

// By type number.
inline constexpr PatternTypeFacts PatternTypes[] = {
    pattern_rows::Sums,        // 0
    pattern_rows::Sums,        // 1
    pattern_rows::Sums,        // 2
    pattern_rows::SignedSums,  // 3
    pattern_rows::SignedSums,  // 4
    pattern_rows::SignedSums,  // 5
    pattern_rows::Averages,    // 6
    pattern_rows::Averages,    // 7
    pattern_rows::Averages,    // 8
    pattern_rows::Sums,        // 9
    pattern_rows::Sums,        // 10
    pattern_rows::Sums,        // 11
    pattern_rows::Sums,        // 12
    pattern_rows::Sums,        // 13
    pattern_rows::Sums,        // 14
    pattern_rows::Sums,        // 15
    pattern_rows::Waves,       // 16
    pattern_rows::Sums,        // 17
    pattern_rows::Sums,        // 18
    pattern_rows::Sums,        // 19
};

// Types 0 to FixedPatternTypes - 1 are each a Type setting of their own.
inline constexpr uint16_t FixedPatternTypes = sizeof PatternTypes / sizeof PatternTypes[0];
// A Type setting of this value or above gives each image a random type and
// wave count: the setup's highest Type.
inline constexpr uint16_t RandomPatternSetting = FixedPatternTypes;
// The random type is one of the types 0 to RandomChoiceTypes - 1.
inline constexpr uint16_t RandomChoiceTypes = 19;
static_assert(RandomChoiceTypes <= FixedPatternTypes);

constexpr bool UsesSignedProfiles(uint16_t type)
{
    return type < FixedPatternTypes && PatternTypes[type].signedProfiles;
}

constexpr bool ReadsWaveAverages(uint16_t type)
{
    return type < FixedPatternTypes && PatternTypes[type].waveAverages;
}

constexpr bool ReadsColumnWaves(uint16_t type)
{
    return type < FixedPatternTypes && PatternTypes[type].columnWaves;
}
