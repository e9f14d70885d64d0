#pragma once

#include "Synth.h"

namespace mediagen
{

constexpr int effectRate = 22050;
constexpr int musicRate = 44100;

// Sounds shared by several entries, parameterised by the part set (0..2): a higher set
// is a bigger, lower-pitched machine.
Synth engineLoop(int set, bool moving);
Synth turretWhine(int set);
Synth metalHit(int set);
Synth explosion(float seconds, float weight, unsigned seed);
Synth cannonShot(int set);
Synth shellFlyby(int set);
Synth machineGunLoop(int set);

// The two menu music loops (main menu, hangar), seamless, at musicRate.
Synth menuMusic();
Synth hangarMusic();

} // namespace mediagen
