#include "engine/random.h"

namespace {
uint32_t generatorState = 1;
}

int16_t Rand15()
{
    generatorState = generatorState * 214013u + 2531011u;
    return static_cast<int16_t>((generatorState >> 16) & 0x7FFF);
}

void SeedRand15(uint16_t seed) { generatorState = seed; }

uint32_t RandState() { return generatorState; }
void SetRandState(uint32_t state) { generatorState = state; }
