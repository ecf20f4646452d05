// The engine's random generator. Every random choice of an image, a palette or
// an effect is a call of Rand15 on the picture's generator, so its exact
// sequence and the order of the calls decide what the saver shows.
#pragma once

#include <cstdint>

// A linear congruential generator: state = state * 214013 + 2531011 (mod 2^32).
struct RandomState {
    uint32_t state = 1;
};

// Steps the generator; the result is bits 16 to 30 of the new state, 0 to 32767.
int16_t Rand15(RandomState& random);
// The state becomes the seed; its upper 16 bits become 0.
void SeedRand15(RandomState& random, uint16_t seed);
