#pragma once

#include <irrString.h>

#include <cstdint>

// A random integer from a to b inclusive, drawn from the game's generator.
// a == b returns a without drawing. Callers pass a <= b.
int32_t randomInRange(int32_t a, int32_t b);

// "h:mm:ss" for the score table's clock.
irr::core::stringw formatSeconds(uint32_t seconds);
