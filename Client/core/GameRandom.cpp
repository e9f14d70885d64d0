#include "core/GameRandom.h"

namespace
{
// The classic linear congruential generator with a 15-bit output: the same range as the
// C library's rand() on the platform the game was made for.
uint32_t state = 1;
} // namespace

void gameSrand(uint32_t seed)
{
    state = seed;
}

int gameRand()
{
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

float gameRandUnit()
{
    return static_cast<float>(gameRand()) / static_cast<float>(kGameRandMax);
}
