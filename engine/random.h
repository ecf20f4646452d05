// The engine's one random generator. Every random choice of an image, a
// palette or an effect is a call of Rand15, so its exact sequence and the order
// of the calls decide what the saver shows.
#pragma once

#include <cstdint>

// A linear congruential generator: state = state * 214013 + 2531011 (mod 2^32);
// the result is bits 16 to 30 of the new state, 0 to 32767.
int16_t Rand15();
// The state becomes the seed; its upper 16 bits become 0.
void SeedRand15(uint16_t seed);

// The state, for tests and for starting the engine afresh (1 at program start).
uint32_t RandState();
void SetRandState(uint32_t state);
