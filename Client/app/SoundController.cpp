/*
 * Runs the sound engine for the Client, and nothing plays until a playback device has opened.
 * loadAudioSettings opens the chosen device and turns the 0..100 settings into the 0..1 volumes
 * kept here. One-shots, menu sounds and the map's ambience stay in oneShotSources until they
 * finish or releaseSounds stops them; the music has a slot of its own. Sound scene nodes live in
 * the scene manager given by setSceneManager and follow setSoundVolume through a walk of the
 * scene. update, called each frame, drops finished one-shots, moves the listener to the active
 * camera and mixes every tank's idle and move loops by speed.
 */
#include "app/SoundController.h"

#include "core/EngineRef.h"
#include "core/IrrIni.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/sound/AudioDeviceList.h"
#include "platform/sound/AudioManager.h"
#include "scene/SceneWalk.h"
#include "scene/SoundSceneNode.h"
#include "world/Armor.h"
#include "world/Map.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/World.h"

#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// A setting outside 0..100 counts as full volume.
irr::f32 toUnitVolume(irr::f32 value)
{
    // NaN fails both comparisons, hence the explicit check. For example, 150 becomes 1.0 and 50
    // becomes 0.5.
    if (value > 100.0f || value < 0.0f || std::isnan(value))
        value = 100.0f;
    return value / 100.0f;
}

// The speed at which engineMix gives the whole volume to the "move" loop.
constexpr irr::f32 kTopSpeedKmh = 150.0f;
} // namespace

// The playback devices are listed once, here; no device is opened until loadAudioSettings.
SoundController::SoundController(World* worldIn)
    : world(worldIn), audioManager(std::make_unique<sound::AudioManager>()),
      deviceList(std::make_unique<sound::AudioDeviceList>(sound::AudioDeviceList::playbackDevices()))
{
}

// Sources and music are destroyed before the manager shuts down.
SoundController::~SoundController()
{
    releaseSounds();
    music.reset();
    if (audioManager)
        audioManager->shutDown();
}

int SoundController::getDeviceCount() const
{
    return deviceList->getDeviceCount();
}

std::string SoundController::getDeviceName(int index) const
{
    return deviceList->getDeviceName(index);
}

irr::f32 SoundController::fallOffVolume(irr::f32 volume, irr::f32 distance, irr::f32 minDistance, irr::f32 maxDistance,
                                        irr::f32 rolloff)
{
    // At or inside the minimum distance the sound keeps the full volume.
    if (minDistance >= distance)
        return volume;
    if (distance > maxDistance)
        return 0.0f;
    irr::f32 span = maxDistance - minDistance;
    if (span <= 0.0f)
        return 0.0f;
    // Worked example: volume 1, minimum 10, maximum 30, rolloff 1, distance 20 gives 1 - 1*10/20 =
    // 0.5. A rolloff above 1 can drive the result below zero, which max clamps to silence.
    return std::max(0.0f, volume - volume * ((distance - minDistance) * rolloff) / span);
}

void SoundController::loadAudioSettings(irr::io::IrrIni* settings)
{
    Logger::getInstance().log(0, "Loading audio settings");
    // Without a document from the caller, one is made for this call only and released as soon as
    // the four values are read.
    std::optional<ScopedSettings> ownDocument;
    if (!settings)
        settings = ownDocument.emplace().get();
    // When no document is at hand, the values fall back to device 0 and full volume.
    int device = settings ? getValueAsInt(*settings, Setting::kAudioDevice) : 0;
    irr::f32 master = settings ? getValueAsFloat(*settings, Setting::kMasterVolume) : 100.0f;
    irr::f32 musicValue = settings ? getValueAsFloat(*settings, Setting::kMusicVolume) : 100.0f;
    irr::f32 soundValue = settings ? getValueAsFloat(*settings, Setting::kSoundVolume) : 100.0f;
    ownDocument.reset();

    // The device is switched on the first load (deviceIndex is still -1) or when the setting names
    // another device.
    if (deviceIndex < 0 || device != deviceIndex)
        switchDevice(device);
    // Without an open device the volumes are not applied and stay at 0.
    if (!audioManager->isInitialized())
        return;
    applyVolumes(master, musicValue, soundValue);
    Logger::getInstance().log(0, "Loading audio complete");
}

void SoundController::switchDevice(int deviceIndexRead)
{
    int chosen = deviceList->selectIndex(deviceIndexRead);
    // A device index that clamps to the one in use changes nothing: the manager is never
    // initialised twice.
    if (chosen == deviceIndex && audioManager->isInitialized())
        return;
    // Sounds and music are dropped before the old device's manager shuts down, in the same order
    // as the destructor.
    if (deviceIndex >= 0 && audioManager->isInitialized())
    {
        releaseSounds();
        music.reset();
        audioManager->shutDown();
        Logger::getInstance().log(0, "Created sound manager");
    }
    // On failure deviceIndex keeps its old value, so the next loadAudioSettings tries the device
    // again.
    if (audioManager->initialize(deviceList->getDeviceName(chosen)))
    {
        deviceIndex = chosen;
        Logger::getInstance().log(0, "Initialized sound manager");
    }
}

void SoundController::applyVolumes(irr::f32 master, irr::f32 musicValue, irr::f32 soundValue)
{
    masterVolume = toUnitVolume(master);
    audioManager->getListener().setMasterVolume(masterVolume);
    musicVolume = toUnitVolume(musicValue);
    if (music)
        music->setVolume(musicVolume);
    // The settings' own sound volume is kept apart from soundVolume, which setSoundVolume may
    // later lower. The cast below truncates, so 75.6 is applied as 75.
    storedSoundVolume = toUnitVolume(soundValue);
    setSoundVolume(static_cast<irr::s32>(soundValue));
}

void SoundController::setSoundVolume(irr::s32 volume)
{
    // Takes a 0..100 value like the settings; anything outside that range counts as full.
    soundVolume = toUnitVolume(static_cast<irr::f32>(volume));
    for (auto& source : oneShotSources)
        if (source)
            source->setVolume(soundVolume);
    if (!sceneManager)
        return;
    // The walk that also reaches what hangs on the joints of level-of-detail parts, where
    // the engine's own walk stops: no sound a part carries escapes the volume.
    irr::core::array<irr::scene::ISceneNode*> nodes;
    irr::scene::collectNodesOfType(sceneManager->getRootSceneNode(), irr::scene::ESNT_SOUND, nodes);
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        auto* node = static_cast<irr::scene::SoundSceneNode*>(nodes[i]);
        // What was heard, or was to be heard, follows the volume (the workshop sets it to 0 and
        // back). A muted node, such as another tank's machine-gun loop between its bursts,
        // stays silent until its own owner raises it.
        if (!node->Source || (node->BaseVolume < 0.0f && !node->isSilencedByVolume()))
            continue;
        node->raiseTo(soundVolume);
    }
}

void SoundController::playMusic(const char* file)
{
    if (!audioManager->isInitialized())
        return;
    // Music already playing is left alone; stopped or finished music is replaced below.
    if (music && music->isPlaying())
        return;
    music.reset();
    music = audioManager->create("music", file, true);
    if (!music)
        return;
    music->setVolume(musicVolume);
    // The music loops, at the music volume, not the sound volume.
    music->play2d(true);
}

void SoundController::stopMusic()
{
    if (music)
        music->stop();
}

void SoundController::releaseSounds()
{
    for (auto& source : oneShotSources)
        if (source)
            source->stop();
    // Clearing destroys the stopped sources.
    oneShotSources.clear();
}

void SoundController::playSound(const char* file, const irr::core::vector3df& position, irr::f32 maxDistance,
                                irr::f32 minDistance)
{
    if (!audioManager->isInitialized())
        return;
    // The file path doubles as the sound's name.
    std::unique_ptr<sound::AudioSource> source = audioManager->create(file, file, false);
    if (!source)
        return;
    source->setMinDistance(minDistance);
    source->setMaxDistance(maxDistance);
    source->setPosition(position);
    // The fall-off is computed once, from where the listener is at the start; the volume set here
    // is not updated later as the listener moves.
    irr::f32 distance = audioManager->getListener().getPosition().getDistanceFrom(position);
    source->setVolume(fallOffVolume(soundVolume, distance, source->getMinDistance(), source->getMaxDistance(),
                                    source->getRolloffFactor()));
    source->play3d(position, 1.0f, false);
    // Kept until update finds it stopped, or until releaseSounds.
    oneShotSources.push_back(std::move(source));
}

void SoundController::playOneShot2d(const char* name, const char* file)
{
    if (!audioManager->isInitialized())
        return;
    std::unique_ptr<sound::AudioSource> source = audioManager->create(name, file, false);
    if (!source)
        return;
    // Game one-shots follow soundVolume, so they fall silent when setSoundVolume sets 0.
    source->setVolume(soundVolume);
    source->play2d(false);
    oneShotSources.push_back(std::move(source));
}

void SoundController::playMenuSound(const char* name, const char* file)
{
    if (!audioManager->isInitialized())
        return;
    std::unique_ptr<sound::AudioSource> source = audioManager->create(name, file, false);
    if (!source)
        return;
    // Menu sounds use the settings' volume and stay audible while the game sounds are muted.
    source->setVolume(storedSoundVolume);
    source->play2d(false);
    oneShotSources.push_back(std::move(source));
}

irr::scene::SoundSceneNode* SoundController::createSoundSceneNode(const char* file, irr::scene::ISceneNode* parent,
                                                                  bool startSilent, bool loop, irr::f32 minDistance,
                                                                  irr::f32 maxDistance)
{
    // Without a scene manager there is nowhere to hang the node, so nothing is made.
    if (!audioManager->isInitialized() || !sceneManager)
        return nullptr;
    std::unique_ptr<sound::AudioSource> source = audioManager->create(file, file, false);
    if (!source)
        return nullptr;
    // A silent start gets volume 0 and is not raised below; only its owner makes it heard.
    source->setVolume(startSilent ? 0.0f : soundVolume);
    source->setMinDistance(minDistance);
    source->setMaxDistance(maxDistance);
    source->setLooping(loop);
    // The scene graph keeps the node alive.
    auto* node =
        keptByParent(new irr::scene::SoundSceneNode(std::move(source), audioManager.get(), parent, sceneManager));
    // Made to be heard while the sound volume is 0: heard once the volume comes back.
    if (!startSilent)
        node->raiseTo(soundVolume);
    return node;
}

void SoundController::createAmbientSounds()
{
    Logger::getInstance().log(0, "create ambient water sound");
    irr::scene::ISceneNode* water = sceneManager ? sceneManager->getSceneNodeFromName("realistic_water") : nullptr;
    if (water)
    {
        Logger::getInstance().log(0, "Water was found: adding ambient water sound");
        // Made audible: a node made silent stays silent until its owner raises it, and
        // nothing else raises the lake.
        irr::scene::SoundSceneNode* node = createSoundSceneNode(ambientLakeSound, water, false, true, 3.0f, 50.0f);
        if (node && node->Source)
        {
            node->Source->setMinDistance(10.0f);
            node->Source->setMaxDistance(30.0f);
            // The sound's box is the water's bounding box, stretched 50 units further down.
            node->Box = water->getBoundingBox();
            node->Box.MinEdge.Y -= 50.0f;
        }
    }
    Logger::getInstance().log(0, "create ambient wind sound");
    // The ambience plays only when the map names an ambient sound and a device is open.
    if (!world || !world->getMap() || world->getMap()->getAmbientSound().empty() || !audioManager->isInitialized())
        return;
    std::unique_ptr<sound::AudioSource> ambient =
        audioManager->create("AMBIENT", world->getMap()->getAmbientSound().c_str(), false);
    if (!ambient)
        return;
    ambient->setVolume(soundVolume);
    ambient->play2d(true);
    // The looping ambience is kept with the one-shots, so releaseSounds stops it too.
    oneShotSources.push_back(std::move(ambient));
}

void SoundController::update()
{
    // Finished one-shots are released even while the master volume is 0, so that muting
    // never lets them pile up until the sources run out.
    releaseFinishedOneShots();
    // With the master volume at 0, the engine update, the listener and the tank mix are all
    // skipped.
    if (masterVolume <= 0.0f)
        return;
    audioManager->update();
    // Set again every frame because silenceListener drops the listener to 0 while the window is
    // inactive.
    audioManager->getListener().setMasterVolume(masterVolume);
    updateListener();
    updateTankSounds();
}

void SoundController::updateEngineOnly()
{
    if (audioManager->isInitialized())
        audioManager->update();
}

void SoundController::silenceListener()
{
    audioManager->getListener().setMasterVolume(0.0f);
}

void SoundController::updateListener()
{
    irr::scene::ICameraSceneNode* camera = sceneManager ? sceneManager->getActiveCamera() : nullptr;
    if (!camera)
        return;
    irr::core::vector3df position = camera->getAbsolutePosition();
    audioManager->getListener().setPosition(position);
    // The direction points from the camera's target back to the camera's position.
    audioManager->getListener().setDirection(position - camera->getTarget());
}

void SoundController::updateTankSounds()
{
    if (!world)
        return;
    for (Player* player : world->getPlayers())
    {
        Tank* tank = player ? player->getTank() : nullptr;
        if (!tank || !tank->getPlatform())
            continue;
        auto* idle = static_cast<irr::scene::SoundSceneNode*>(tank->getPlatform()->getSound("idle"));
        auto* move = static_cast<irr::scene::SoundSceneNode*>(tank->getPlatform()->getSound("move"));
        irr::scene::ISceneNode* platformNode = tank->getPlatform()->getNode();
        // Engine loops are heard only while the world is active and the tank is alive and truly
        // visible; otherwise both are set to 0.
        bool running = world->isActive() && tank->getArmor() && tank->getArmor()->getHitPoints() > 0 && platformNode &&
                       platformNode->isTrulyVisible();
        irr::f32 speed = tank->getVehicle() ? tank->getVehicle()->getCurrentSpeedKmHour() : 0.0f;
        auto [moveVolume, idleVolume] = engineMix(speed, soundVolume);
        for (auto [node, volume] : {std::pair{move, moveVolume}, std::pair{idle, idleVolume}})
        {
            if (!node)
                continue;
            node->BaseVolume = running ? volume : 0.0f;
            node->applyVolume();
        }
    }
}

void SoundController::releaseFinishedOneShots()
{
    oneShotSources.erase(std::remove_if(oneShotSources.begin(), oneShotSources.end(),
                                        [](const std::unique_ptr<sound::AudioSource>& source) {
                                            // Null entries are removed along with finished ones.
                                            return !source || source->isStopped();
                                        }),
                         oneShotSources.end());
}

bool SoundController::hasAudioManager() const
{
    return audioManager && audioManager->isInitialized();
}

std::pair<irr::f32, irr::f32> SoundController::engineMix(irr::f32 speedKmh, irr::f32 volume)
{
    // Reverse counts like forward because of fabs. At 75 km/h and volume 1, move is 0.5 and idle
    // 0.5. At 200 km/h, move is capped at 1 and idle is 0.
    irr::f32 moveVolume = std::min(std::fabs(speedKmh / kTopSpeedKmh) * volume, volume);
    return {moveVolume, volume - moveVolume};
}
