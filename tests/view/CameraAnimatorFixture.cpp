/*
 * Adds to the tank fixture a World on the same device, a camera at a fixed start that the
 * animators under test move, and helpers that list players with tanks at chosen positions. Tests
 * place tanks with these helpers, run the animators, then compare the camera with its start
 * through cameraUntouched or with expected vectors through near. TearDown drops the World before
 * the tank fixture's teardown.
 */
#include "CameraAnimatorFixture.h"

#include "support/JointedNode.h"

#include "world/Tank.h"

#include <string>

using irr::core::vector3df;

const vector3df CameraAnimatorFixture::CAMERA_START(0.f, 10.f, 0.f);
const vector3df CameraAnimatorFixture::CAMERA_START_TARGET(0.f, 0.f, 0.f);

void CameraAnimatorFixture::SetUp()
{
    TankFixture::SetUp();
    gameWorld = std::make_unique<World>(device);
    // The final true makes this camera the scene manager's active one, so animators that drive the
    // active camera drive this node.
    camera = smgr->addCameraSceneNode(nullptr, CAMERA_START, CAMERA_START_TARGET, -1, true);
}

// The players and their tanks go while the scene and the tanks' physics world are there.
void CameraAnimatorFixture::TearDown()
{
    gameWorld.reset();
    TankFixture::TearDown();
}

Player* CameraAnimatorFixture::addPlayer(irr::s32 id, const char* name, const vector3df& at)
{
    auto player = std::make_unique<Player>();
    player->setId(id);
    player->setName(name);
    // Every listed player gets the same catalogue tank of indices (0, 0, 0); only its platform
    // position differs.
    player->setTank(buildTank(indices(0, 0, 0)));
    player->getTank()->getPlatform()->getNode()->setPosition(at);
    // The World takes ownership; the returned pointer is the one it lists.
    return gameWorld->addPlayer(std::move(player));
}

Tank* CameraAnimatorFixture::giveLocalTank(const vector3df& at)
{
    Player* local = gameWorld->getLocalPlayer();
    // The local player always gets id 100, which keeps it apart from the ids the tests give remote
    // players.
    local->setId(100);
    local->setTank(buildTank(indices(0, 0, 0)));
    local->getTank()->getPlatform()->getNode()->setPosition(at);
    gameWorld->addLocalPlayer();
    gameWorld->setActive(true);
    return local->getTank();
}

Tank* CameraAnimatorFixture::giveLocalJointedTank(const vector3df& at, const vector3df& barrelExit)
{
    auto tank = std::make_unique<Tank>();
    irr::scene::ISceneNode* platform = addJointedNode(smgr, {}, nullptr);
    platform->setPosition(at);
    tank->getPlatform()->setNode(platform);
    // The turret is a child of the platform, so its world position follows the platform: a
    // platform at (10, 0, 0) puts the turret at (10, 2, 0).
    irr::scene::ISceneNode* turret = smgr->addEmptySceneNode(platform);
    turret->setPosition(vector3df(0.f, 2.f, 0.f));
    tank->getTurret()->setNode(turret);
    tank->getTurret()->getBarrel()->setNode(
        addJointedNode(smgr, {{"barrel_begin", vector3df(0.f, 0.f, 0.f)}, {"barrel_exit", barrelExit}}, turret));
    Player* local = gameWorld->getLocalPlayer();
    local->setTank(std::move(tank));
    gameWorld->addLocalPlayer();
    gameWorld->setActive(true);
    return local->getTank();
}

bool CameraAnimatorFixture::cameraUntouched() const
{
    return camera->getPosition() == CAMERA_START && camera->getTarget() == CAMERA_START_TARGET;
}

::testing::AssertionResult near(const vector3df& actual, const vector3df& expected, irr::f32 tolerance)
{
    // Each coordinate may differ by up to the tolerance; the message prints both vectors so a
    // failure shows which axis is off.
    if (actual.equals(expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ") is not ("
                                         << expected.X << ", " << expected.Y << ", " << expected.Z << ")";
}
