/*
 * Tests the spectator camera, which follows another player's tank from behind or circles it, and
 * which steps between the players it may follow. The fixture fills the world with players, only
 * some of whom can be followed, and builds a SpectatorCameraAnimator over the recording UI. Each
 * test reads the result back from the followed player's id, the HUD caption and the journal of
 * camera mode requests. As the tests use it, updateCaption(player, orbit) chooses whom to follow
 * and whether to circle, and animateNode on the camera then places it.
 */
#include "CameraAnimatorFixture.h"

#include "view/ObserverCameraAnimator.h"

#include "world/Tank.h"

#include <cmath>
#include <string>
#include <vector>

using irr::core::vector3df;
using irr::scene::SpectatorCameraAnimator;

namespace
{

// The World's list, in order: Alice (1), Dora (4, destroyed), the local player (100),
// Bert (2), Eve (5, tank hidden), Carl (3). The candidates are Alice, Bert and Carl.
class SpectatorCameraTest : public CameraAnimatorFixture
{
protected:
    // The order of the addPlayer calls fixes the order of the World's list that the switching
    // tests walk. Dora's zero hit points and Eve's hidden platform node are what keep those two
    // out of the candidates.
    void SetUp() override
    {
        CameraAnimatorFixture::SetUp();
        alice = addPlayer(1, "Alice", vector3df(0, 0, 0));
        Player* dora = addPlayer(4, "Dora", vector3df(20, 0, 0));
        dora->getTank()->getArmor()->setHitPoints(0);
        giveLocalTank(vector3df(40, 0, 0));
        bert = addPlayer(2, "Bert", vector3df(60, 0, 0));
        Player* eve = addPlayer(5, "Eve", vector3df(80, 0, 0));
        eve->getTank()->getPlatform()->getNode()->setVisible(false);
        carl = addPlayer(3, "Carl", vector3df(100, 4, 0));
        // Built last, over a world that is already filled.
        spectator = std::make_unique<SpectatorCameraAnimator>(gameWorld.get(), ui.view, ui.hud);
    }
    void TearDown() override
    {
        // The animator is destroyed before the fixture's own teardown, which may release the world
        // and UI it was built over.
        spectator.reset();
        CameraAnimatorFixture::TearDown();
    }

    // 0 stands for nobody followed, the same convention as SwitchCase::followed.
    irr::s32 followedId() const
    {
        Player* followed = spectator->getFollowedPlayer();
        return followed ? followed->getId() : 0;
    }

    // Keeps only the mode requests, in the order they were made, e.g. "view.setCameraMode 0".
    std::vector<std::string> cameraModeRequests() const
    {
        std::vector<std::string> requests;
        for (const std::string& line : ui.journal.lines)
            if (line.rfind("view.setCameraMode", 0) == 0)
                requests.push_back(line);
        return requests;
    }

    Player* alice = nullptr;
    Player* bert = nullptr;
    Player* carl = nullptr;
    std::unique_ptr<SpectatorCameraAnimator> spectator;
};

// previous true walks the list backwards; expected is the id followed after one switchPlayer call.
struct SwitchCase
{
    const char* name;
    irr::s32 followed; // 0: nobody
    bool previous;
    irr::s32 expected;
};

TEST_F(SpectatorCameraTest, SwitchingWalksTheLivingVisibleOtherPlayersAndWrapsBothWays)
{
    // For example, previous from Bert (2) walks back past the local player and the destroyed Dora
    // to reach Alice (1).
    const SwitchCase cases[] = {
        {"next from the first", 1, false, 2},
        {"next from the middle skips the hidden tank", 2, false, 3},
        {"next from the last wraps to the first", 3, false, 1},
        {"previous from the middle skips the local and destroyed tanks", 2, true, 1},
        {"previous from the first wraps to the last", 1, true, 3},
        {"nobody followed, next: the first", 0, false, 1},
        {"nobody followed, previous: the first", 0, true, 1},
    };
    for (const SwitchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // updateCaption needs a player, so the nobody cases first follow Alice and then clear her,
        // leaving no followed player.
        spectator->updateCaption(gameWorld->getPlayer(c.followed == 0 ? 1 : c.followed), true);
        if (c.followed == 0)
            spectator->clearFollowedPlayer();
        spectator->switchPlayer(c.previous);
        EXPECT_EQ(followedId(), c.expected);
    }
    // All seven switches found someone, so the journal must hold no mode request at all.
    EXPECT_TRUE(cameraModeRequests().empty()) << "no camera mode change while someone can be followed";
}

TEST_F(SpectatorCameraTest, WithOneCandidateBothDirectionsStayOnIt)
{
    // With Bert destroyed and Carl left without a tank, Alice is the only candidate, which also
    // shows that a player with no tank cannot be followed.
    bert->getTank()->getArmor()->setHitPoints(0);
    carl->deleteTank();
    for (bool previous : {false, true})
    {
        spectator->updateCaption(alice, false);
        spectator->switchPlayer(previous);
        EXPECT_EQ(followedId(), 1) << (previous ? "previous" : "next");
    }
}

struct NoCandidateCase
{
    irr::s32 modeBefore;
    irr::s32 previousAfter;
};

TEST_F(SpectatorCameraTest, WithNoCandidateLeftTheFreeCameraTakesOver)
{
    // The followed player has just died and nobody else has a living, visible tank.
    const NoCandidateCase cases[] = {
        {kCameraSpectator, kCameraFree}, // spectating: the free camera is also the previous mode
        {kCameraNone, kCameraThirdPerson}, // during a kill camera: the previous mode stays
        {kCameraFree, kCameraThirdPerson},
    };
    // Alice is followed before everyone dies. The cases then run one after another on the same
    // spectator, with the mode and the previous mode set afresh each time.
    spectator->updateCaption(alice, false);
    for (Player* player : {alice, bert, carl})
        player->getTank()->getArmor()->setHitPoints(0);
    for (const NoCandidateCase& c : cases)
    {
        SCOPED_TRACE(c.modeBefore);
        ui.view.cameraMode = c.modeBefore;
        ui.view.previousCameraMode = kCameraThirdPerson;
        spectator->switchPlayer(false);
        EXPECT_EQ(ui.view.cameraMode, kCameraFree);
        EXPECT_EQ(ui.view.previousCameraMode, c.previousAfter);
    }
}

TEST_F(SpectatorCameraTest, AFollowedTankDestroyedWhileWatchingEndsInTheFreeCamera)
{
    ui.view.cameraMode = kCameraSpectator;
    spectator->updateCaption(carl, false);
    for (Player* player : {alice, bert, carl})
        player->getTank()->getArmor()->setHitPoints(0);
    // With nobody left alive, a single animation call asks for the free camera, records free as
    // the previous mode and does not move the camera.
    spectator->animateNode(camera, 1000);
    EXPECT_EQ(cameraModeRequests(), std::vector<std::string>{"view.setCameraMode 0"});
    EXPECT_EQ(ui.view.previousCameraMode, kCameraFree);
    EXPECT_TRUE(cameraUntouched());
}

// The HUD words the caption (tests/view/HudTest.cpp); the camera tells it whom it follows,
// and not for a player it cannot follow.
TEST_F(SpectatorCameraTest, TheCaptionIsToldThePlayerFollowed)
{
    // The caption the HUD is given is the followed player's name.
    spectator->updateCaption(carl, false);
    EXPECT_EQ(ui.hud.caption, "Carl");
    spectator->updateCaption(nullptr, false);
    EXPECT_EQ(ui.hud.caption, "Carl") << "nobody to follow: the caption is left as it was";
}

TEST_F(SpectatorCameraTest, FollowsBehindTheTankAndShowsTheCaptionOnlyWhenPlaced)
{
    Tank* tank = carl->getTank();
    spectator->updateCaption(carl, false);
    // An empty scene node here rather than the camera: the caption is still hidden.
    spectator->animateNode(smgr->addEmptySceneNode(), 1000);
    EXPECT_FALSE(ui.hud.captionVisible) << "hidden at every call, also for a node that is no camera";

    spectator->animateNode(camera, 1000);
    EXPECT_TRUE(ui.hud.captionVisible);
    // Heading north: straight behind the platform at (100, 4, 0).
    const vector3df aim = tank->getBarrelExitPosition() + tank->getBarrelDirection() * 50.f;
    EXPECT_TRUE(near(camera->getTarget(), aim));
    const vector3df position = camera->getPosition();
    // Horizontally the camera sits 15 units behind the platform, at z = -15.
    EXPECT_TRUE(near(vector3df(position.X, 0, position.Z), vector3df(100, 0, -15), 0.01f));
    // Height: the platform's y of 4 plus 7, lowered by a sixth of how far the aim lies above the
    // platform; an aim 6 units above would give 10.
    EXPECT_NEAR(position.Y, 4.f + 7.f - (aim.Y - 4.f) / 6.f, 0.001f);
}

TEST_F(SpectatorCameraTest, WithNobodyFollowedTheFirstCallPicksTheFirstCandidate)
{
    // No updateCaption first, so nobody is followed. The first call picks Alice, the first
    // candidate in list order, and captions her.
    spectator->animateNode(camera, 1000);
    EXPECT_EQ(followedId(), 1);
    EXPECT_EQ(ui.hud.caption, "Alice");
}

TEST_F(SpectatorCameraTest, OrbitCirclesAtTwentyDegreesASecondWhateverTheUptime)
{
    const vector3df platform(100, 4, 0);
    spectator->updateCaption(carl, true);
    struct Step
    {
        irr::u32 timeMs;
        irr::f32 angleDeg;
    };
    // Ten minutes after start, where an uptime-driven rate would already turn 0.3 degrees a frame.
    const Step steps[] = {{600000, 0.f}, {601000, 20.f}, {601500, 30.f}, {601516, 30.32f}, {619500, 390.f}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.timeMs);
        spectator->animateNode(camera, step.timeMs);
        const double radians = step.angleDeg * 3.14159265358979 / 180.0;
        // A circle of radius 10 at height 9 around the platform at (100, 4, 0); angle 0 gives
        // (100, 9, -10), straight behind it.
        const vector3df expected(100.f + static_cast<float>(10 * std::sin(radians)), 9.f,
                                 static_cast<float>(-10 * std::cos(radians)));
        EXPECT_TRUE(near(camera->getPosition(), expected, 0.01f));
        EXPECT_TRUE(near(camera->getTarget(), platform));
    }

    // Leaving the orbit and coming back starts the circle afresh.
    spectator->updateCaption(carl, false);
    spectator->animateNode(camera, 620000);
    spectator->updateCaption(carl, true);
    // 80 s after leaving the orbit, the first orbit call is back at angle 0, at (100, 9, -10).
    spectator->animateNode(camera, 700000);
    EXPECT_TRUE(near(camera->getPosition(), vector3df(100, 9, -10), 0.01f));
}

TEST_F(SpectatorCameraTest, FollowsByIdSoAPlayerWhoLeftIsNoLongerFollowed)
{
    spectator->updateCaption(bert, false);
    // removePlayer returns true once Bert is gone. getFollowedPlayer then gives null, because the
    // spectator looks the player up by id rather than holding the pointer.
    ASSERT_TRUE(gameWorld->removePlayer(bert));
    EXPECT_EQ(spectator->getFollowedPlayer(), nullptr);
    spectator->animateNode(camera, 1000);
    EXPECT_EQ(followedId(), 1) << "the next call picks a candidate again";
}

TEST_F(SpectatorCameraTest, ClearingForgetsThePlayerAndTheOrbitButNotTheCaptionOrTheMode)
{
    spectator->updateCaption(carl, true);
    spectator->clearFollowedPlayer();
    EXPECT_EQ(spectator->getFollowedPlayer(), nullptr);
    EXPECT_EQ(ui.hud.caption, "Carl");
    // Clearing sends no mode request, even though nobody is followed now.
    EXPECT_TRUE(cameraModeRequests().empty());

    // The next call follows the first candidate from behind, no longer circling.
    spectator->animateNode(camera, 1000);
    spectator->animateNode(camera, 1016);
    EXPECT_EQ(followedId(), 1);
    Tank* tank = alice->getTank();
    // The target is the barrel's aim point rather than the platform an orbit would look at, so the
    // orbit was forgotten along with Carl.
    EXPECT_TRUE(near(camera->getTarget(), tank->getBarrelExitPosition() + tank->getBarrelDirection() * 50.f));
}

} // namespace
