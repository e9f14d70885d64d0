#pragma once

#include <irrString.h>
#include <irrTypes.h>

#include <cstdint>

// A random integer from a to b inclusive, drawn from the game's generator.
// a == b returns a without drawing. Callers pass a <= b.
int32_t randomInRange(int32_t a, int32_t b);

// A number from a server or summed from one (a count, seconds, hit points) as the engine's
// signed 32-bit integer: a value past its range stands at the nearer bound.
irr::s32 clampToS32(int64_t value);

// "h:mm:ss" for the score table's clock.
irr::core::stringw formatSeconds(uint32_t seconds);
