#pragma once

#include <cstdint>

// The game's formulas take rand() / 32767 as a fraction and draw indices with
// rand() % n, so they need a generator whose range is 0..32767. glibc's rand() goes to
// 2^31-1; this one generator stands in for rand()/srand() everywhere in the program.
constexpr int kGameRandMax = 32767;

// Seeds the generator (main seeds it once with the calendar time).
void gameSrand(uint32_t seed);

// Next value in 0..kGameRandMax.
int gameRand();

// gameRand() / 32767 as a float in 0..1.
float gameRandUnit();
