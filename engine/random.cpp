/*
 * Steps and seeds the generator; after seed 0 the first draw is 38.
 */
#include "engine/random.h"

int16_t Rand15(RandomState& random)
{
    random.state = random.state * 214013u + 2531011u;
    return static_cast<int16_t>((random.state >> 16) & 0x7FFF);
}

void SeedRand15(RandomState& random, uint16_t seed) { random.state = seed; }
