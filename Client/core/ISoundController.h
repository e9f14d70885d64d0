#pragma once

#include <irrTypes.h>
#include <vector3d.h>

namespace irr
{
namespace scene
{
class ISceneNode;
class SoundSceneNode;
} // namespace scene
} // namespace irr

// The sound controller as the code below the application sees it: tank assembly and map
// loading make positional nodes, the menus and the network handlers play sounds and music.
// The application's SoundController implements it; tests give a recording fake.
class ISoundController
{
public:
    static constexpr const char* mainMenuMusic = "./media/sounds/music/main_menu.mp3";
    static constexpr const char* hangarMusic = "./media/sounds/music/hangar.mp3";
    static constexpr const char* acceptSound = "./media/sounds/effects/accept.wav";
    static constexpr const char* cancelSound = "./media/sounds/effects/cancel.wav";
    static constexpr const char* upDownLevelSound = "./media/sounds/effects/up_down_level.wav";
    static constexpr const char* changePartSound = "./media/sounds/effects/change_part.wav";
    static constexpr const char* changeCamouflageSound = "./media/sounds/effects/change_camouflage.wav";
    static constexpr const char* ambientStormSound = "./media/sounds/ambient/ambient_storm.mp3";
    static constexpr const char* ambientLakeSound = "./media/sounds/ambient/lake.mp3";
    static constexpr const char* tankAssembleSound = "./media/sounds/tanks/tank_assemble.mp3";

    virtual ~ISoundController() = default;
    // A positional sound node under parent, or none when the file cannot be played.
    virtual irr::scene::SoundSceneNode* createSoundSceneNode(const char* file, irr::scene::ISceneNode* parent,
                                                             bool startSilent, bool loop, irr::f32 minDistance,
                                                             irr::f32 maxDistance) = 0;
    // A one-shot 3D sound at a position, with the linear fall-off between the distances.
    virtual void playSound(const char* file, const irr::core::vector3df& position, irr::f32 maxDistance,
                           irr::f32 minDistance) = 0;
    // A one-shot sound without position (menu effects).
    virtual void playSound2d(const char* file) = 0;
    // A menu's one-shot under its source name, heard at the stored sound volume even while
    // the effects are silenced (the workshop silences them).
    virtual void playMenuSound(const char* name, const char* file)
    {
        (void)name;
        playSound2d(file);
    }
    // Starts the music unless some music is already playing.
    virtual void playMusic(const char* file) = 0;
    // Stops the music that plays, if any (a match loads or ends).
    virtual void stopMusic() = 0;
    // The volume of every sound but the music, 0 to 100 (0: silent, as in the workshop).
    virtual void setSoundVolume(irr::s32 volume) = 0;
    // That volume as a sound node's base volume, 0 to 1.
    virtual irr::f32 getSoundVolume() const = 0;
    // Stops and forgets the one-shots, the music and the ambience (a match was left).
    virtual void releaseSounds() = 0;
    // The ambience of the map just loaded (its water, its weather).
    virtual void createAmbientSounds() = 0;
};
