// Every sound file: menu effects, crate and kit sounds, ambient loops, music and the
// per-set tank sounds. 3D sounds are mono (OpenAL only places mono buffers); all are.
#include "EntryHelpers.h"
#include "SoundRecipes.h"
#include "SoundWriter.h"

#include <functional>
#include <string>

namespace mediagen
{

namespace
{

// A triangle layer is joined by a sine layer at double both frequencies and a third of the
// amplitude, so blip(660, 440, 0.2f) pairs 660→440 Hz with 1320→880 Hz.
Synth blip(float f0, float f1, float seconds)
{
    Synth sound(effectRate, seconds);
    sound.tone(0, seconds, f0, f1, Wave::Triangle, 0.6f, Envelope{0.003f, seconds * 0.5f, 0.03f});
    sound.tone(0, seconds, f0 * 2, f1 * 2, Wave::Sine, 0.2f, Envelope{0.003f, seconds * 0.3f, 0.03f});
    sound.normalise(0.7f);
    return sound;
}

Synth accept()
{
    Synth sound(effectRate, 0.25f);
    sound.tone(0, 0.09f, 660, 660, Wave::Triangle, 0.6f, Envelope{0.003f, 0.05f, 0.02f});
    // The second note starts at 0.08 s, 0.01 s before the first ends, and is 1.5 times its
    // frequency.
    sound.tone(0.08f, 0.17f, 990, 990, Wave::Triangle, 0.6f, Envelope{0.003f, 0.08f, 0.03f});
    sound.normalise(0.7f);
    return sound;
}

Synth clunk(unsigned seed)
{
    // The seed only changes the noise, so seeds 3 and 13 give change_part and landmine_deploy
    // different bursts from the same recipe.
    Synth sound(effectRate, 0.35f, seed);
    sound.noise(0, 0.2f, 1.0f, Envelope{0.001f, 0.04f, 0.03f}, 2500.0f, 400.0f);
    sound.tone(0, 0.3f, 140, 90, Wave::Sine, 0.8f, Envelope{0.001f, 0.08f, 0.05f});
    sound.normalise(0.8f);
    return sound;
}

Synth sprayHiss()
{
    Synth sound(effectRate, 0.4f, 5u);
    sound.noise(0, 0.4f, 1.0f, Envelope{0.03f, 0.15f, 0.08f}, 8000.0f, 6000.0f);
    sound.highpass(2000.0f);
    sound.normalise(0.6f);
    return sound;
}

Synth crateBreak()
{
    Synth sound(effectRate, 0.7f, 6u);
    // Five bursts 45 ms apart with amplitudes 1.0, 0.85, 0.7, 0.55 and 0.4; the last one starts at
    // 0.18 s.
    for (int crack = 0; crack < 5; ++crack)
        sound.noise(crack * 0.045f, 0.15f, 1.0f - crack * 0.15f, Envelope{0.001f, 0.03f, 0.04f}, 3500.0f, 800.0f);
    sound.tone(0, 0.4f, 120, 60, Wave::Sine, 0.7f, Envelope{0.001f, 0.1f, 0.05f});
    sound.normalise(0.9f);
    return sound;
}

Synth assembly()
{
    // Uses musicRate even though it is an effect, and it goes to an .mp3 file.
    Synth sound(musicRate, 2.6f, 7u);
    sound.tone(0.1f, 2.2f, 80, 240, Wave::Saw, 0.15f, Envelope{0.3f, 0.0f, 0.4f});
    for (int step = 0; step < 5; ++step)
    {
        // The hits fall at 0.3, 0.72, 1.14, 1.56 and 1.98 s, and each tone starts 10 Hz lower than
        // the one before, from 150 down to 110 Hz.
        float t = 0.3f + step * 0.42f;
        sound.noise(t, 0.2f, 0.9f, Envelope{0.001f, 0.04f, 0.05f}, 3000.0f, 500.0f);
        sound.tone(t, 0.25f, 150 - step * 10.0f, 80, Wave::Sine, 0.8f, Envelope{0.001f, 0.07f, 0.05f});
    }
    sound.lowpass(6000.0f);
    sound.normalise(0.85f);
    return sound;
}

// Filtered noise with slow swells; `gusts` whole cycles over the loop keep it periodic.
Synth ambientLoop(float loop, float cutoff, int gusts, float depth, unsigned seed)
{
    // The sound is generated one second longer than `loop`, and tremolo runs after crossfadeLoop
    // at gusts/loop Hz, so 4 gusts over 8 s gives 0.5 Hz.
    Synth sound(musicRate, loop + 1.0f, seed);
    sound.noise(0, sound.seconds(), 1.0f, Envelope{0.0f, 0.0f, 0.0f}, cutoff, cutoff);
    sound.crossfadeLoop(loop);
    sound.tremolo(gusts / loop, depth);
    sound.normalise(0.6f);
    return sound;
}

Synth storm()
{
    Synth sound = ambientLoop(12.0f, 3000.0f, 3, 0.2f, 8u);
    // The thunder is a separate 12 s Synth, matching the loop length, with its noise and tone
    // starting 3 s in. It is mixed at 1.2 before the final normalise sets the overall level.
    Synth thunder(musicRate, 12.0f, 9u);
    thunder.noise(3.0f, 5.0f, 1.0f, Envelope{0.3f, 1.5f, 1.0f}, 400.0f, 80.0f);
    thunder.tone(3.0f, 4.0f, 50, 30, Wave::Sine, 0.5f, Envelope{0.3f, 1.2f, 1.0f});
    sound.mix(thunder, 1.2f);
    sound.normalise(0.8f);
    return sound;
}

// Synthesis happens inside the stored callback, not at registration, and each call to make()
// builds a fresh Synth.
void addSound(MediaRegistry& registry, const std::string& path, bool mono3d, std::function<Synth()> make)
{
    registry.add(soundEntry(path, mono3d), [make](const GenContext& context, const MediaEntry& entry) {
        writeSound(outputPath(context, entry), make());
    });
}

// Registers nine entries per set, in folders suffixed with the set index, for example
// platform_1/idle.wav. The seeds 90+set and 100+set keep each set's explosions distinct, and the
// projectile explosion weight steps 1.0, 1.15, 1.3 across the sets.
void registerSetSounds(MediaRegistry& registry, int set)
{
    std::string index = std::to_string(set);
    std::string tanks = "media/sounds/tanks/";
    addSound(registry, tanks + "platform_" + index + "/idle.wav", true, [set] { return engineLoop(set, false); });
    addSound(registry, tanks + "platform_" + index + "/move.wav", true, [set] { return engineLoop(set, true); });
    addSound(registry, tanks + "armor_" + index + "/hit.wav", true, [set] { return metalHit(set); });
    addSound(registry, tanks + "armor_" + index + "/destroyed.wav", true,
             [set] { return explosion(2.2f, 1.3f, 90u + set); });
    addSound(registry, tanks + "turret_" + index + "/rotate.wav", true, [set] { return turretWhine(set); });
    std::string primary = tanks + "primary_weapon_" + index + "/";
    addSound(registry, primary + "shoot.wav", true, [set] { return cannonShot(set); });
    addSound(registry, primary + "projectile_explode.wav", true,
             [set] { return explosion(1.5f, 1.0f + set * 0.15f, 100u + set); });
    addSound(registry, primary + "projectile_flyby.wav", true, [set] { return shellFlyby(set); });
    addSound(registry, tanks + "secondary_weapon_" + index + "/shoot.wav", true, [set] { return machineGunLoop(set); });
}

} // namespace

void registerSounds(MediaRegistry& registry)
{
    const std::string effects = "media/sounds/effects/";
    // Plain recipe functions convert straight to std::function, while the lambdas fix their
    // parameters.
    addSound(registry, effects + "accept.wav", false, accept);
    addSound(registry, effects + "cancel.wav", false, [] { return blip(660, 440, 0.2f); });
    addSound(registry, effects + "up_down_level.wav", false, [] { return blip(500, 800, 0.12f); });
    addSound(registry, effects + "change_part.wav", false, [] { return clunk(3u); });
    addSound(registry, effects + "change_camouflage.wav", false, sprayHiss);
    addSound(registry, effects + "crate_break.wav", true, crateBreak);
    addSound(registry, "media/sounds/music/main_menu.mp3", false, menuMusic);
    addSound(registry, "media/sounds/music/hangar.mp3", false, hangarMusic);
    addSound(registry, "media/sounds/tanks/tank_assemble.mp3", false, assembly);
    // Of the three ambient loops only the lake is marked mono3d; storm and wind are not.
    addSound(registry, "media/sounds/ambient/lake.mp3", true, [] { return ambientLoop(8.0f, 500.0f, 4, 0.4f, 11u); });
    addSound(registry, "media/sounds/ambient/ambient_storm.mp3", false, storm);
    addSound(registry, "media/sounds/ambient/wind.ogg", false, [] { return ambientLoop(10.0f, 700.0f, 3, 0.5f, 12u); });
    addSound(registry, "media/sounds/tanks/nightvision_on.wav", false, [] { return blip(400, 1600, 0.5f); });
    addSound(registry, "media/sounds/tanks/nightvision_off.wav", false, [] { return blip(1600, 400, 0.4f); });
    addSound(registry, "media/sounds/tanks/landmine_deploy.wav", true, [] { return clunk(13u); });
    addSound(registry, "media/sounds/tanks/landmine_explode.wav", true, [] { return explosion(1.8f, 1.2f, 14u); });
    // Covers sets 0 to 2, the range the recipe functions in SoundRecipes.h are declared for.
    for (int set = 0; set < 3; ++set)
        registerSetSounds(registry, set);
}

} // namespace mediagen
