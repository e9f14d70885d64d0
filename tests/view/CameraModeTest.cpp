// Camera modes: which animators ride on the camera after each switch, what the View
// remembers of the modes left, and switches asked for from inside the scene pass.
#include "ViewFixture.h"

#include "ui/menus/Menu.h"
#include "view/CameraDirector.h"
#include "view/KillCameraAnimator.h"
#include "view/Lighting.h"
#include "view/ObserverCameraAnimator.h"
#include "world/Armor.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Tank.h"

#include <irrlicht.h>

#include <functional>

namespace
{
using Names = std::vector<std::string>;

class CameraModeTest : public ViewFixture
{
protected:
    void inactiveWindowFrame()
    {
        const irr::s32 mode = view->getCameraDirector().getCameraMode();
        view->getCameraDirector().suspendCamera();
        view->render();
        view->getCameraDirector().resumeCamera(mode);
    }
};

struct ModeCase
{
    std::vector<irr::s32> path; // modes set one after the other, from mode 4 after init
    irr::s32 mode;
    Names attached;
    irr::s32 previous;
    irr::s32 lastTank;
};

TEST_F(CameraModeTest, EachSwitchLeavesTheAnimatorsAndModesOfItsRule)
{
    const ModeCase cases[] = {
        {{0, 1}, 1, {"first"}, 0, 1},
        {{1, 2}, 2, {"third"}, 1, 1},
        {{2, 1}, 1, {"first"}, 2, 2},
        {{1, 3}, 3, {"free", "spectator"}, 1, 1},
        {{2, 4}, 4, {"third"}, 2, 2},
        {{2, 4, 2}, 2, {"third"}, 2, 2},
        {{3, 4}, 4, {"spectator"}, 3, 1},
        {{5, 4}, 4, {"projectile"}, 5, 1},
        {{0, 4}, 4, {}, 0, 1},
        // A tank camera entered from 4 takes the camera alone: the spectator or the projectile
        // camera that kept following behind a menu comes off (a respawn behind the menu).
        {{3, 4, 1}, 1, {"first"}, 3, 1},
        {{5, 4, 2}, 2, {"third"}, 5, 1},
        {{5, 0}, 0, {"free"}, 5, 1},
        {{1, 5}, 5, {"projectile"}, 1, 1},
        {{2, 2}, 2, {"third"}, 2, 2},
        // Entering 3 again without a player to follow falls back to the free camera first.
        {{3, 3}, 3, {"free", "spectator"}, 0, 1},
        {{1, 7}, 0, {}, 1, 1},
        {{4, 7}, 0, {}, 0, 1},
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.path));
        stopView();
        startView(makeDevice());
        ASSERT_EQ(view->getCameraDirector().getCameraMode(), kCameraNone);
        for (irr::s32 mode : c.path)
            view->getCameraDirector().setCameraMode(mode);
        EXPECT_EQ(view->getCameraDirector().getCameraMode(), c.mode);
        EXPECT_EQ(attachedAnimators(), c.attached);
        EXPECT_EQ(view->getCameraDirector().getPreviousCameraMode(), c.previous);
        EXPECT_EQ(view->getCameraDirector().getLastTankCameraMode(), c.lastTank);
        EXPECT_EQ(view->getLighting().getBumpLightKey(), 0u);
    }
}

TEST_F(CameraModeTest, InactiveWindowFramesKeepOneTankAnimatorAndRestoreTheMode)
{
    view->getMenu()->hideMenu();
    view->getCameraDirector().setCameraMode(kCameraThirdPerson);
    for (int frame = 0; frame < 3; ++frame)
        inactiveWindowFrame();
    EXPECT_EQ(view->getCameraDirector().getCameraMode(), kCameraThirdPerson);
    EXPECT_EQ(attachedAnimators(), Names({"third"}));

    view->getCameraDirector().setCameraMode(kCameraFree);
    for (int frame = 0; frame < 3; ++frame)
        inactiveWindowFrame();
    EXPECT_EQ(view->getCameraDirector().getCameraMode(), kCameraFree);
    EXPECT_EQ(attachedAnimators(), Names({"free"}));
    EXPECT_EQ(view->getCameraDirector().getPreviousCameraMode(), kCameraFree);
}

TEST_F(CameraModeTest, InactiveWindowFramesKeepTheSpectatorOnItsPlayer)
{
    Player* followed = addPlayerWithTank(7, indices(0, 0, 0));
    view->getCameraDirector().setCameraMode(kCameraSpectator);
    view->getCameraDirector().getSpectatorAnimator()->updateCaption(followed, true);
    for (int frame = 0; frame < 3; ++frame)
        inactiveWindowFrame();
    EXPECT_EQ(view->getCameraDirector().getCameraMode(), kCameraSpectator);
    EXPECT_EQ(attachedAnimators(), Names({"free", "spectator"}));
    EXPECT_EQ(view->getCameraDirector().getSpectatorAnimator()->getFollowedPlayer(), followed);
}

TEST_F(CameraModeTest, ChangeCameraKeyFollowsTheLocalTank)
{
    struct ChangeCase
    {
        const char* tank; // "living", "dead" or "none"
        irr::s32 from;
        irr::s32 to;
    };
    const ChangeCase cases[] = {
        {"living", 1, 2}, {"living", 2, 1}, {"living", 0, 1}, {"living", 3, 1}, {"living", 5, 1},
        {"dead", 0, 3},   {"dead", 1, 0},   {"dead", 2, 0},   {"dead", 3, 0},   {"dead", 5, 0},
        {"dead", 4, 4},   {"none", 0, 3},   {"none", 2, 0},   {"none", 4, 4},
    };
    Player* local = world->getLocalPlayer();
    for (const ChangeCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.tank) + " from " + std::to_string(c.from));
        local->deleteTank();
        if (std::string(c.tank) != "none")
        {
            local->setTank(std::make_unique<Tank>());
            local->getTank()->getArmor()->setHitPoints(std::string(c.tank) == "living" ? 100 : 0);
        }
        view->getCameraDirector().setCameraMode(c.from);
        view->getCameraDirector().changeCamera();
        EXPECT_EQ(view->getCameraDirector().getCameraMode(), c.to);
    }
}

TEST_F(CameraModeTest, CameraTakesTheScreenAspectWithinFourThirdsAndSixteenNinths)
{
    struct AspectCase
    {
        irr::core::dimension2du screen;
        float aspect;
    };
    const AspectCase cases[] = {
        {{1280, 1024}, 4.f / 3.f}, {{2520, 1080}, 16.f / 9.f}, {{1280, 720}, 16.f / 9.f}, {{1600, 1000}, 1.6f}};
    for (const AspectCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.screen.Width) + "x" + std::to_string(c.screen.Height));
        stopView();
        screenSize = c.screen;
        startView(makeDevice());
        ASSERT_NE(view->getCamera(), nullptr);
        EXPECT_FLOAT_EQ(view->getCamera()->getAspectRatio(), c.aspect);
    }
}

TEST_F(CameraModeTest, CameraAndFreeCameraAreMadeAsDesigned)
{
    irr::scene::ICameraSceneNode* camera = view->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(camera->getName(), "CAMERA");
    EXPECT_EQ(smgr->getActiveCamera(), camera);
    EXPECT_FLOAT_EQ(camera->getFarValue(), 2000.f);
    EXPECT_FLOAT_EQ(camera->getNearValue(), 0.1f);
    EXPECT_TRUE(camera->getTargetAndRotationBinding());
    EXPECT_TRUE(attachedAnimators().empty());

    irr::scene::ISceneNodeAnimatorCameraFPS* free = view->getCameraDirector().getFreeCameraAnimator();
    ASSERT_NE(free, nullptr);
    EXPECT_FLOAT_EQ(free->getRotateSpeed(), 100.f);
    EXPECT_FLOAT_EQ(free->getMoveSpeed(), 0.05f);
    const irr::core::array<irr::SKeyMap>& keys = free->getKeyMap();
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys[1].Action, irr::EKA_MOVE_FORWARD);
    EXPECT_EQ(keys[1].KeyCode, irr::KEY_KEY_W);
    EXPECT_EQ(keys[7].Action, irr::EKA_STRAFE_RIGHT);
    EXPECT_EQ(keys[7].KeyCode, irr::KEY_KEY_D);
    // Its carrier camera is gone: the scene holds our camera only.
    irr::core::array<irr::scene::ISceneNode*> cameras;
    smgr->getSceneNodesFromType(irr::scene::ESNT_CAMERA, cameras);
    EXPECT_EQ(cameras.size(), 1u);
}

TEST_F(CameraModeTest, KillCameraRunsInModeFourAndEndsWhenTheTankCameraReturns)
{
    view->getCameraDirector().setCameraMode(kCameraThirdPerson);
    view->getCameraDirector().setCameraMode(kCameraNone);
    view->getCameraDirector().startKillCamera(3, irr::core::vector3df(0, 5, -10), irr::core::vector3df(0, 0, 0));
    view->getCameraDirector().startKillCamera(9, irr::core::vector3df(0, 5, -10), irr::core::vector3df(0, 0, 0));
    EXPECT_EQ(attachedAnimators(), Names({"kill", "third"}));
    view->getCameraDirector().setCameraMode(kCameraFirstPerson); // a respawn before the kill camera ended
    EXPECT_EQ(attachedAnimators(), Names({"first"})) << "the tank camera left behind mode 4 goes";

    view->getCameraDirector().startKillCamera(3, irr::core::vector3df(0, 5, -10), irr::core::vector3df(0, 0, 0));
    view->getCameraDirector().setCameraMode(kCameraThirdPerson);
    EXPECT_EQ(attachedAnimators(), Names({"third"}));
}

// The View gives the kill camera the map's terrain, over which it keeps: a start under the
// valley's ground is shown from above it.
TEST_F(CameraModeTest, KillCameraStartedUnderTheValleysGroundStandsOverIt)
{
    ASSERT_TRUE(world->getMapScene().loadMap(std::make_unique<Map>("valley", "media/maps/valley.map", 600, 8, false)));
    view->getCameraDirector().createCamera();
    irr::scene::ISceneNode* node = smgr->getSceneNodeFromName("terrain");
    ASSERT_TRUE(node && node->getType() == irr::scene::ESNT_TERRAIN);
    const auto* terrain = static_cast<irr::scene::ITerrainSceneNode*>(node);
    const irr::core::vector3df centre = terrain->getTerrainCenter();
    const irr::core::vector3df start(centre.X, terrain->getHeight(centre.X, centre.Z) - 3.f, centre.Z);

    view->getCameraDirector().setCameraMode(kCameraNone);
    view->getCameraDirector().startKillCamera(3, start, start + irr::core::vector3df(0, 0, 50));
    device->getTimer()->setTime(1000); // the first shake comes 11 ms into the engine's time
    view->render();
    const irr::core::vector3df at = view->getCamera()->getPosition();
    EXPECT_NEAR(at.X, start.X, 0.2f);
    EXPECT_NEAR(at.Z, start.Z, 0.2f);
    EXPECT_GE(at.Y, terrain->getHeight(at.X, at.Z) + irr::scene::KillCameraAnimator::kGroundClearance - 0.001f)
        << "under the ground at " << start.Y;
}

// An animator that asks the View for camera changes from inside the scene pass, once.
class RequestingAnimator : public irr::scene::ISceneNodeAnimator
{
public:
    explicit RequestingAnimator(std::function<void(irr::scene::ISceneNode*)> request) : request(std::move(request)) {}
    void animateNode(irr::scene::ISceneNode* node, irr::u32) override
    {
        if (done)
            return;
        done = true;
        // The request may take this animator off the node, which deletes it.
        auto call = std::move(request);
        call(node);
    }
    irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode*, irr::scene::ISceneManager*) override
    {
        return nullptr;
    }

private:
    std::function<void(irr::scene::ISceneNode*)> request;
    bool done = false;
};

TEST_F(CameraModeTest, SwitchesAskedForInsideTheScenePassWaitUntilItIsOver)
{
    struct ReentryCase
    {
        const char* name;
        irr::s32 startMode;
        std::function<void(View&, irr::scene::ISceneNode*, RequestingAnimator*)> request;
        irr::s32 mode;
        irr::s32 previous;
        Names attached;
    };
    const ReentryCase cases[] = {
        // The projectile is gone: the projectile camera itself (it follows no shot here)
        // asks for the previous mode, which takes it off the camera while the engine walks
        // the camera's list; the mode left becomes the previous one.
        {"projectile gone",
         kCameraProjectile,
         [](View&, irr::scene::ISceneNode*, RequestingAnimator*) {},
         kCameraThirdPerson,
         kCameraProjectile,
         {"other", "third"}},
        // No one left to watch: free camera, and the previous mode forgets the spectator,
        // in that order.
        {"spectator fallback",
         kCameraSpectator,
         [](View& v, irr::scene::ISceneNode*, RequestingAnimator*) {
             v.getCameraDirector().setCameraMode(kCameraFree);
             v.getCameraDirector().setPreviousCameraMode(kCameraFree);
         },
         kCameraFree,
         kCameraFree,
         {"free", "other"}},
        // The kill camera ends: it takes itself off and hands over to the spectator.
        {"kill camera end",
         kCameraNone,
         [](View& v, irr::scene::ISceneNode* node, RequestingAnimator* self) {
             v.getCameraDirector().setCameraMode(kCameraSpectator);
             node->removeAnimator(self);
         },
         kCameraSpectator,
         kCameraThirdPerson,
         {"free", "spectator"}},
    };
    for (const ReentryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        stopView();
        startView(makeDevice());
        view->getMenu()->hideMenu();
        view->getCameraDirector().setCameraMode(kCameraThirdPerson);
        irr::s32 modeDuringPass = -1;
        RequestingAnimator* animator = nullptr;
        animator = new RequestingAnimator([&](irr::scene::ISceneNode* node) {
            c.request(*view, node, animator);
            modeDuringPass = view->getCameraDirector().getCameraMode();
        });
        // First on the camera, so the mode animators come after it in the engine's walk.
        view->getCamera()->removeAnimators();
        view->getCamera()->addAnimator(animator);
        animator->drop();
        view->getCameraDirector().setCameraMode(c.startMode);
        view->render();
        EXPECT_EQ(modeDuringPass, c.startMode);
        EXPECT_EQ(view->getCameraDirector().getCameraMode(), c.mode);
        EXPECT_EQ(view->getCameraDirector().getPreviousCameraMode(), c.previous);
        EXPECT_EQ(attachedAnimators(), c.attached);
    }
}

} // namespace
