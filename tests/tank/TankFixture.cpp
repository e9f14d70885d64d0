/*
 * Implements the tank fixture: a sound controller that records each sound-node request and backs
 * it with the audio manager, setup and teardown of the physics world and sound controller around
 * the null device, a builder helper set up as the tests need, and ground and stepping helpers for
 * physics tests.
 */
#include "TankFixture.h"

#include "support/TankParts.h"

#include "platform/physics/BvhTriangleMeshShape.h"
#include "scene/SoundSceneNode.h"
#include "world/TankBuilder.h"

RecordingSoundController::RecordingSoundController()
{
    // The audio manager is initialized before any request can create a source.
    audio.initialize();
}

irr::scene::SoundSceneNode* RecordingSoundController::createSoundSceneNode(const char* file,
                                                                           irr::scene::ISceneNode* parent,
                                                                           bool startSilent, bool loop,
                                                                           irr::f32 minDistance, irr::f32 maxDistance)
{
    // Every request is recorded first, even when no source can be made for the file.
    requests.push_back({file, parent, startSilent, loop, minDistance, maxDistance});
    std::unique_ptr<sound::AudioSource> source = audio.create(file, file, false);
    if (!source)
        return nullptr;
    auto* node = new irr::scene::SoundSceneNode(std::move(source), &audio, parent, parent->getSceneManager());
    // The parent passed to the constructor keeps its own reference, so the returned pointer stays
    // valid while the node stays in the scene graph.
    node->drop(); // the scene graph holds it
    return node;
}

void TankFixture::SetUp()
{
    NullDeviceFixture::SetUp();
    sounds = std::make_unique<RecordingSoundController>();
    world = std::make_unique<physics::PhysicsWorld>(device);
}

void TankFixture::TearDown()
{
    // The scene is cleared before the world goes, then the device; the sound controller, whose
    // audio the sound nodes use, goes last.
    smgr->clear();
    world.reset();
    NullDeviceFixture::TearDown();
    sounds.reset();
}

std::unique_ptr<Tank> TankFixture::buildTank(const TankPartIndices& parts, bool levelOfDetail)
{
    // Each call makes a fresh builder on the fixture's scene manager, collision models, world and
    // recording controller.
    TankBuilder builder(smgr, *collisionModels);
    builder.setPhysicsWorld(world.get());
    builder.setSoundController(sounds.get());
    builder.setUseLevelOfDetail(levelOfDetail);
    return builder.build(parts);
}

TankPartIndices TankFixture::indices(irr::u32 platform, irr::u32 armor, irr::u32 turret, irr::u32 secondary,
                                     irr::u32 kit, irr::u32 camouflage)
{
    return tankParts(platform, armor, turret, secondary, kit, camouflage);
}

physics::RigidBody* TankFixture::addGround(float y, int group, int mask)
{
    // A flat grid of 20 x 20 tiles of 10 units each, 200 units a side.
    irr::scene::IMesh* mesh = smgr->getGeometryCreator()->createHillPlaneMesh(
        irr::core::dimension2df(10.f, 10.f), irr::core::dimension2du(20, 20), nullptr, 0.f,
        irr::core::dimension2df(0.f, 0.f), irr::core::dimension2df(1.f, 1.f));
    irr::scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh, nullptr, -1, irr::core::vector3df(0.f, y, 0.f));
    mesh->drop();
    // The ground mesh's triangles become a body in the given collision group with the given mask.
    return world->addRigidBody(physics::BvhTriangleMeshShape::create(node, node->getMesh()), group, mask);
}

void TankFixture::runFrames(int frames)
{
    // Each frame advances the world by the same fixed 16.
    for (int i = 0; i < frames; ++i)
        world->update(16.f);
}
