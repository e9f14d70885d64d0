#pragma once

#include "core/ISoundController.h"
#include "core/TankPartIndices.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sound/AudioManager.h"
#include "support/NullDeviceFixture.h"
#include "world/CollisionModelStore.h"
#include "world/Tank.h"

#include <memory>
#include <string>
#include <vector>

// A sound controller that records what the assembly asks of it and makes real sound nodes
// (OpenAL's null backend in tests) when the file can be played.
class RecordingSoundController : public ISoundController
{
public:
    struct Request
    {
        std::string file;
        irr::scene::ISceneNode* parent;
        bool startSilent;
        bool loop;
        irr::f32 minDistance;
        irr::f32 maxDistance;
    };

    RecordingSoundController();
    irr::scene::SoundSceneNode* createSoundSceneNode(const char* file, irr::scene::ISceneNode* parent, bool startSilent,
                                                     bool loop, irr::f32 minDistance, irr::f32 maxDistance) override;
    void playSound(const char* file, const irr::core::vector3df&, irr::f32, irr::f32) override
    {
        played.push_back(file);
    }
    void playSound2d(const char* file) override { played.push_back(file); }
    void playMusic(const char* file) override { played.push_back(file); }
    void stopMusic() override { played.push_back("stopMusic"); }
    void setSoundVolume(irr::s32 volume) override { played.push_back("setSoundVolume " + std::to_string(volume)); }
    irr::f32 getSoundVolume() const override { return 1.f; }
    void releaseSounds() override { played.push_back("releaseSounds"); }
    void createAmbientSounds() override { played.push_back("createAmbientSounds"); }

    std::vector<Request> requests;
    // One-shots and music asked for, and the other calls by name, in order.
    std::vector<std::string> played;
    sound::AudioManager audio;
};

// A null device with a physics world, a recording sound controller and the generated media
// of the run folder (the working directory of the tests).
class TankFixture : public NullDeviceFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A tank from the catalogue as the set-tank handler builds it.
    std::unique_ptr<Tank> buildTank(const TankPartIndices& indices, bool levelOfDetail = false);
    static TankPartIndices indices(irr::u32 platform, irr::u32 armor, irr::u32 turret, irr::u32 secondary = 3,
                                   irr::u32 kit = 0, irr::u32 camouflage = 0);
    // A flat static ground of 200 x 200 at height y.
    physics::RigidBody* addGround(float y, int group, int mask);
    void runFrames(int frames);

    // Declared before the tanks the tests keep, so that it outlives their sound nodes.
    std::unique_ptr<RecordingSoundController> sounds;
    std::unique_ptr<physics::PhysicsWorld> world;
    // The device's collision models, as its owner would hold them.
    const EngineRef<CollisionModelStore> collisionModels = adoptRef(new CollisionModelStore());
};
