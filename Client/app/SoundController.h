#pragma once

#include "core/ISoundController.h"

#include <irrMath.h>
#include <vector3d.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace irr
{
namespace io
{
class IrrIni;
}
namespace scene
{
class ISceneManager;
}
} // namespace irr
namespace sound
{
class AudioManager;
class AudioSource;
class AudioDeviceList;
} // namespace sound
class World;

// Owns the sound engine and what the program plays outside its own scene nodes: the
// music, one-shot sounds, a map's ambience and the per-frame engine sound mix of every
// tank. Applies the "audio" settings and keeps the listener on the camera.
class SoundController : public ISoundController
{
public:
    explicit SoundController(World* world);
    ~SoundController() override;
    SoundController(const SoundController&) = delete;
    SoundController& operator=(const SoundController&) = delete;

    // The engine device's scene manager, where the sound nodes live and the listener's
    // camera is; given again after a device restart (none: no sound nodes).
    void setSceneManager(irr::scene::ISceneManager* value) { sceneManager = value; }

    irr::scene::SoundSceneNode* createSoundSceneNode(const char* file, irr::scene::ISceneNode* parent, bool startSilent,
                                                     bool loop, irr::f32 minDistance, irr::f32 maxDistance) override;
    // A one-shot 3D sound at a position, with the linear fall-off between the distances.
    void playSound(const char* file, const irr::core::vector3df& position, irr::f32 maxDistance,
                   irr::f32 minDistance) override;
    // A one-shot sound without position (menu effects).
    void playSound2d(const char* file) override { playOneShot2d(file, file); }
    // The same with the sound's own name (the night-vision switch names its sounds).
    void playOneShot2d(const char* name, const char* file);
    void playMenuSound(const char* name, const char* file) override;
    // Starts the music unless some music is already playing.
    void playMusic(const char* file) override;
    void stopMusic() override;
    void setSoundVolume(irr::s32 volume) override;
    void releaseSounds() override;
    void createAmbientSounds() override;
    void loadAudioSettings(irr::io::IrrIni* settings);
    void update();

    // The inactive window keeps the sound silent: the frame loop calls these.
    void updateEngineOnly();
    void silenceListener();

    // True once a playback device opened; without one the game runs silent.
    bool hasAudioManager() const;
    sound::AudioManager* getAudioManager() const { return audioManager.get(); }
    int getDeviceCount() const;
    std::string getDeviceName(int index) const;
    irr::f32 getSoundVolume() const override { return soundVolume; }
    irr::f32 getMasterVolume() const { return masterVolume; }
    irr::f32 getMusicVolume() const { return musicVolume; }
    sound::AudioSource* getMusic() const { return music.get(); }
    size_t getOneShotCount() const { return oneShotSources.size(); }

    // Volume of a one-shot heard at distance from the listener: full up to the minimum
    // distance, silent beyond the maximum, linear (scaled by rolloff) between.
    static irr::f32 fallOffVolume(irr::f32 soundVolume, irr::f32 distance, irr::f32 minDistance, irr::f32 maxDistance,
                                  irr::f32 rolloff);

    // The engine mix of a tank: the "move" volume grows with speed up to 150 km/h and the
    // "idle" volume takes the rest. Returns {move, idle}.
    static std::pair<irr::f32, irr::f32> engineMix(irr::f32 speedKmh, irr::f32 soundVolume);

private:
    void switchDevice(int deviceIndexRead);
    void applyVolumes(irr::f32 master, irr::f32 musicValue, irr::f32 soundValue);
    void updateListener();
    void updateTankSounds();
    void releaseFinishedOneShots();

    World* world;
    irr::scene::ISceneManager* sceneManager = nullptr;
    std::unique_ptr<sound::AudioManager> audioManager;
    std::vector<std::unique_ptr<sound::AudioSource>> oneShotSources;
    std::unique_ptr<sound::AudioSource> music;
    std::unique_ptr<sound::AudioDeviceList> deviceList;
    irr::f32 masterVolume = 0.0f;
    irr::f32 musicVolume = 0.0f;
    irr::f32 soundVolume = 0.0f;
    // The sound volume of the settings, which the menus' sounds keep.
    irr::f32 storedSoundVolume = 0.0f;
    int deviceIndex = -1;
};
