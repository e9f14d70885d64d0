#include "CameraAnimatorFixture.h"

#include "support/JointedNode.h"

#include "view/FirstPersonCameraAnimator.h"
#include "view/ObserverCameraAnimator.h"
#include "view/ProjectileCameraAnimator.h"
#include "view/ThirdPersonCameraAnimator.h"

#include "world/PartNodes.h"
#include "world/Tank.h"

#include <functional>
#include <string>

using irr::core::vector3df;
using irr::scene::FirstPersonCameraAnimator;
using irr::scene::ISceneNodeAnimator;
using irr::scene::ProjectileCameraAnimator;
using irr::scene::SpectatorCameraAnimator;
using irr::scene::ThirdPersonCameraAnimator;

namespace
{

class TankCameraTest : public CameraAnimatorFixture
{
protected:
    void animate(ISceneNodeAnimator& animator, irr::u32 timeMs = 1000) { animator.animateNode(camera, timeMs); }
};

// A tank of plain nodes standing at (100, 20, 50), its turret 2 above the platform and its
// barrel exit 5 out (level) or 3 up and 4 out (rising) from the turret. The numbers below
// come from that geometry by hand: the aim point is 50 units along the barrel from its
// exit; the chase point is 15 behind the platform along the heading, at 7 above it less a
// sixth of the aim point's rise (2 level, 35 rising).
struct ChaseCase
{
    const char* name;
    vector3df barrelExit;
    irr::f32 turretYawDeg;
    vector3df position;
    vector3df target;
};

const ChaseCase CHASE_CASES[] = {
    {"level, heading north", {0, 0, 5}, 0.f, {100, 26.666667f, 35}, {100, 22, 105}},
    {"level, heading east", {0, 0, 5}, 90.f, {85, 26.666667f, 50}, {155, 22, 50}},
    {"level, heading south", {0, 0, 5}, 180.f, {100, 26.666667f, 65}, {100, 22, -5}},
    {"level, heading west", {0, 0, 5}, -90.f, {115, 26.666667f, 50}, {45, 22, 50}},
    {"rising, heading north", {0, 3, 4}, 0.f, {100, 21.166667f, 35}, {100, 55, 94}},
    {"rising, heading east", {0, 3, 4}, 90.f, {85, 21.166667f, 50}, {144, 55, 50}},
};

TEST_F(TankCameraTest, ThirdPersonChasesTheTankAlongTheBarrelsHeading)
{
    for (const ChaseCase& c : CHASE_CASES)
    {
        SCOPED_TRACE(c.name);
        Tank* tank = giveLocalJointedTank(vector3df(100, 20, 50), c.barrelExit);
        tank->getTurret()->getNode()->setRotation(vector3df(0, c.turretYawDeg, 0));
        ThirdPersonCameraAnimator animator(gameWorld.get(), ui.hud);
        animate(animator);
        EXPECT_TRUE(near(camera->getPosition(), c.position));
        EXPECT_TRUE(near(camera->getTarget(), c.target));
    }
}

TEST_F(TankCameraTest, ThirdPersonStaysFifteenBehindACatalogueTank)
{
    Tank* tank = giveLocalTank(vector3df(-300, 12, 40));
    tank->getTurret()->getNode()->setRotation(vector3df(0, 90, 0));
    ThirdPersonCameraAnimator animator(gameWorld.get(), ui.hud);
    animate(animator);

    const vector3df aim = tank->getBarrelExitPosition() + tank->getBarrelDirection() * 50.f;
    EXPECT_TRUE(near(camera->getTarget(), aim));
    // Heading east, so the camera is 15 to the west of the platform, on its line.
    EXPECT_TRUE(near(vector3df(camera->getPosition().X, 0, camera->getPosition().Z), vector3df(-315, 0, 40), 0.01f));
}

TEST_F(TankCameraTest, FirstPersonLooksFromTheTurretsCameraJointAtTheAimPoint)
{
    Tank* tank = giveLocalTank(vector3df(30, 5, -40));
    irr::scene::ISceneNode* turret = tank->getTurret()->getNode();
    turret->setRotation(vector3df(0, 90, 0));
    FirstPersonCameraAnimator animator(gameWorld.get(), ui.hud);
    animate(animator);

    // Where the model puts the joint, carried through the part nodes as they stand now.
    for (irr::scene::ISceneNode* node : {tank->getPlatform()->getNode(), tank->getArmor()->getNode(), turret})
        node->updateAbsolutePosition();
    vector3df eye;
    turret->getAbsoluteTransformation().transformVect(eye, partnodes::jointPosition(turret, "camera"));
    EXPECT_TRUE(near(camera->getPosition(), eye));
    EXPECT_GT(camera->getPosition().getDistanceFrom(turret->getAbsolutePosition()), 0.1f) << "off the turret's centre";
    EXPECT_TRUE(near(camera->getTarget(), tank->getBarrelExitPosition() + tank->getBarrelDirection() * 50.f));
}

TEST_F(TankCameraTest, FirstPersonFollowsTheTankAsItMoves)
{
    Tank* tank = giveLocalTank(vector3df(0, 0, 0));
    FirstPersonCameraAnimator animator(gameWorld.get(), ui.hud);
    animate(animator, 1000);
    const vector3df before = camera->getPosition();
    tank->getPlatform()->getNode()->setPosition(vector3df(50, 3, 0));
    animate(animator, 1016);
    EXPECT_TRUE(near(camera->getPosition(), before + vector3df(50, 3, 0)));
}

// Neither tank camera moves the camera while there is nothing to follow.
struct IdleCase
{
    const char* name;
    std::function<void(World&, Tank&)> spoil;
};

TEST_F(TankCameraTest, TankCamerasLeaveTheCameraWithoutALivingTankOrAMap)
{
    const IdleCase cases[] = {
        {"no tank", [](World& world, Tank&) { world.getLocalPlayer()->deleteTank(); }},
        {"destroyed", [](World&, Tank& tank) { tank.getArmor()->setHitPoints(0); }},
        {"no map active", [](World& world, Tank&) { world.setActive(false); }},
    };
    for (const IdleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tank* tank = giveLocalTank(vector3df(10, 0, 10));
        c.spoil(*gameWorld, *tank);
        FirstPersonCameraAnimator firstPerson(gameWorld.get(), ui.hud);
        ThirdPersonCameraAnimator thirdPerson(gameWorld.get(), ui.hud);
        animate(firstPerson);
        animate(thirdPerson);
        EXPECT_TRUE(cameraUntouched());
    }
}

TEST_F(TankCameraTest, FirstPersonLeavesTheCameraWhenTheTurretHasNoCameraJoint)
{
    const char* cases[] = {"plain node", "joints but no camera"};
    for (const char* name : cases)
    {
        SCOPED_TRACE(name);
        Tank* tank = giveLocalTank(vector3df(10, 0, 10));
        irr::scene::ISceneNode* platform = tank->getPlatform()->getNode();
        irr::scene::ISceneNode* turret = std::string(name) == "plain node"
                                             ? smgr->addEmptySceneNode(platform)
                                             : addJointedNode(smgr, {{"barrel_mount", vector3df(0, 1, 2)}}, platform);
        tank->getTurret()->setNode(turret);
        FirstPersonCameraAnimator animator(gameWorld.get(), ui.hud);
        animate(animator);
        EXPECT_TRUE(cameraUntouched());
    }
}

// The third-person crosshair sits 15 pixels (of 720) above the centre while the aim point
// is level with the platform and follows the aim point's rise over it; the first-person one
// stays at the centre. The turret is lowered onto the platform here, so a level barrel
// aims level with the platform.
TEST_F(TankCameraTest, TankCamerasShowTheCrosshairAtTheirOffset)
{
    struct OffsetCase
    {
        const char* name;
        vector3df barrelExit;
        irr::f32 offset;
    };
    const OffsetCase cases[] = {{"level", {0, 0, 5}, -15.f}, {"rising", {0, 3, 4}, 33.f * -1.3f - 15.f}};
    for (const OffsetCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tank* tank = giveLocalJointedTank(vector3df(100, 20, 50), c.barrelExit);
        tank->getTurret()->getNode()->setPosition(vector3df(0, 0, 0));
        ui.hud.crosshairVisible = false;
        ThirdPersonCameraAnimator animator(gameWorld.get(), ui.hud);
        animate(animator);
        EXPECT_TRUE(ui.hud.crosshairVisible);
        EXPECT_NEAR(ui.hud.crosshairOffset, c.offset, 0.001f);
    }
    giveLocalTank(vector3df(30, 5, -40));
    ui.hud.crosshairVisible = false;
    FirstPersonCameraAnimator firstPerson(gameWorld.get(), ui.hud);
    animate(firstPerson);
    EXPECT_TRUE(ui.hud.crosshairVisible);
    EXPECT_FLOAT_EQ(ui.hud.crosshairOffset, 0.f);
}

TEST_F(TankCameraTest, SpectatorAndProjectileCamerasHideTheCrosshair)
{
    SpectatorCameraAnimator spectator(gameWorld.get(), ui.view, ui.hud);
    ProjectileCameraAnimator projectile(gameWorld.get(), ui.view, ui.hud);
    for (ISceneNodeAnimator* animator :
         {static_cast<ISceneNodeAnimator*>(&spectator), static_cast<ISceneNodeAnimator*>(&projectile)})
    {
        ui.hud.crosshairVisible = true;
        animate(*animator);
        EXPECT_FALSE(ui.hud.crosshairVisible);
    }
}

} // namespace
