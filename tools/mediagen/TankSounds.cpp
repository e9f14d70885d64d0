// Per-set tank sounds: engine loops, turret whine, hits, shots, fly-by and explosions.
#include "SoundRecipes.h"

namespace mediagen
{

// Base frequency is 38 Hz for set 0 at idle and falls 4 Hz per set; moving adds 8. For example,
// set 2 moving gives 38 - 8 + 8 = 38 Hz.
Synth engineLoop(int set, bool moving)
{
    // Integer frequencies over a 2 s loop stay periodic; the noise is cross-faded.
    const float loop = 2.0f;
    // The extra 0.3 s is the tail that crossfadeLoop blends into the start.
    Synth sound(effectRate, loop + 0.3f, 10u + set);
    float base = 38.0f - set * 4.0f + (moving ? 8.0f : 0.0f);
    Envelope hold{0.0f, 0.0f, 0.0f};
    sound.tone(0, sound.seconds(), base, base, Wave::Saw, 0.5f, hold);
    sound.tone(0, sound.seconds(), base * 2, base * 2, Wave::Square, 0.15f, hold);
    sound.noise(0, sound.seconds(), moving ? 0.9f : 0.4f, hold, moving ? 900.0f : 300.0f, moving ? 900.0f : 300.0f);
    if (moving) // track links clanking against the sprockets
        for (int clank = 0; clank < 24; ++clank)
            sound.noise(clank * loop / 24, 0.05f, 0.6f, Envelope{0.001f, 0.012f, 0.005f}, 3000.0f, 1500.0f);
    sound.lowpass(1600.0f);
    sound.crossfadeLoop(loop);
    // Tremolo runs after the loop is cut: 8 or 12 Hz over 2 s gives 16 or 24 whole cycles, so the
    // level matches at the seam.
    sound.tremolo(moving ? 12.0f : 8.0f, 0.25f);
    sound.normalise(0.7f);
    return sound;
}

Synth turretWhine(int set)
{
    const float loop = 1.0f;
    Synth sound(effectRate, loop + 0.2f, 20u + set);
    Envelope hold{0.0f, 0.0f, 0.0f};
    // Pitch is 220 Hz for set 0, 190 for set 1 and 160 for set 2. The sine sits a fifth above at
    // 1.5 times the pitch.
    float pitch = 220.0f - set * 30.0f;
    sound.tone(0, sound.seconds(), pitch, pitch, Wave::Triangle, 0.4f, hold);
    sound.tone(0, sound.seconds(), pitch * 1.5f, pitch * 1.5f, Wave::Sine, 0.2f, hold);
    sound.noise(0, sound.seconds(), 0.3f, hold, 2500.0f, 2500.0f);
    sound.crossfadeLoop(loop);
    sound.normalise(0.6f);
    return sound;
}

Synth metalHit(int set)
{
    Synth sound(effectRate, 0.7f, 30u + set);
    // The partial ratios are not whole multiples, so the tone is inharmonic.
    const float partials[] = {1.0f, 2.76f, 5.40f, 8.93f};
    float base = 180.0f - set * 25.0f;
    for (int i = 0; i < 4; ++i)
        sound.tone(0, 0.7f, base * partials[i], base * partials[i] * 0.98f, Wave::Sine, 0.5f / (i + 1),
                   Envelope{0.001f, 0.25f / (i + 1), 0.05f});
    sound.noise(0, 0.15f, 0.8f, Envelope{0.0005f, 0.03f, 0.02f}, 6000.0f, 1000.0f);
    sound.normalise(0.9f);
    return sound;
}

// weight brightens the noise (cutoff 4000 * weight) and lowers the boom (90 / weight). For weight
// 1.4: 5600 Hz noise and a 64.3 Hz boom falling to 30 Hz.
Synth explosion(float seconds, float weight, unsigned seed)
{
    Synth sound(effectRate, seconds, seed);
    sound.noise(0, seconds, 1.0f, Envelope{0.002f, seconds * 0.3f, 0.2f}, 4000.0f * weight, 150.0f);
    sound.tone(0, seconds * 0.7f, 90.0f / weight, 30.0f, Wave::Sine, 0.9f, Envelope{0.002f, seconds * 0.2f, 0.1f});
    for (int crackle = 0; crackle < 8; ++crackle)
        sound.noise(0.1f + crackle * seconds * 0.08f, 0.04f, 0.25f, Envelope{0.001f, 0.01f, 0.01f}, 5000.0f, 3000.0f);
    sound.normalise(0.95f);
    return sound;
}

Synth cannonShot(int set)
{
    Synth sound = explosion(1.2f, 1.0f + set * 0.2f, 40u + set);
    // The crack is rendered in its own Synth with its own seed, so its noise does not advance the
    // explosion's generator.
    Synth crack(effectRate, 1.2f, 41u + set);
    crack.noise(0, 0.08f, 1.0f, Envelope{0.0005f, 0.02f, 0.02f}, 9000.0f, 4000.0f);
    sound.mix(crack, 0.6f);
    // Normalised again because adding the crack can push the peak above the explosion's 0.95.
    sound.normalise(0.95f);
    return sound;
}

Synth shellFlyby(int set)
{
    const float loop = 1.0f;
    Synth sound(effectRate, loop + 0.25f, 50u + set);
    Envelope hold{0.0f, 0.0f, 0.0f};
    sound.noise(0, sound.seconds(), 0.9f, hold, 1400.0f - set * 200.0f, 1400.0f - set * 200.0f);
    sound.tone(0, sound.seconds(), 600.0f - set * 80.0f, 600.0f - set * 80.0f, Wave::Sine, 0.15f, hold);
    sound.crossfadeLoop(loop);
    sound.tremolo(6.0f, 0.3f);
    sound.normalise(0.6f);
    return sound;
}

Synth machineGunLoop(int set)
{
    // A whole number of shots per loop, each shot a short crack with a thump.
    int shots = 6;
    // The loop shortens by 0.06 s per set: 0.6, 0.54 or 0.48 s, with shots every loop / 6 seconds.
    float loop = 0.6f - set * 0.06f;
    Synth sound(effectRate, loop + 0.2f, 60u + set);
    for (int shot = 0; shot < shots; ++shot)
    {
        float t = shot * loop / shots;
        sound.noise(t, 0.08f, 1.0f, Envelope{0.0005f, 0.015f, 0.02f}, 7000.0f, 1500.0f);
        sound.tone(t, 0.06f, 160.0f, 70.0f, Wave::Sine, 0.6f, Envelope{0.0005f, 0.02f, 0.02f});
    }
    // Any shot tail past the loop point is folded back onto the start, since the shots repeat
    // exactly every loop.
    sound.foldLoop(loop);
    sound.normalise(0.9f);
    return sound;
}

} // namespace mediagen
