/*
 * Tests ProjectileCameraAnimator against shells listed in a MatchEntities. SetUp builds the
 * animator over the fixture's world, view and HUD, and starts in projectile mode with third person
 * as the mode to return to. addShell registers a projectile under a chosen id, with or without a
 * scene node. Each test picks a shell with setFollowedProjectile, calls animateNode with a clock
 * time, and then reads the camera or counts "view.setCameraMode 2" lines in the UI journal to see
 * whether the animator gave up following.
 */
#include "CameraAnimatorFixture.h"

#include "view/ProjectileCameraAnimator.h"

using irr::core::vector3df;
using irr::scene::ProjectileCameraAnimator;

namespace
{

class ProjectileCameraTest : public CameraAnimatorFixture
{
protected:
    void SetUp() override
    {
        CameraAnimatorFixture::SetUp();
        // Created after the base SetUp, because it is built on gameWorld, which the base fixture
        // provides.
        entities = std::make_unique<MatchEntities>(*gameWorld); // as a running match shows it
        animator = std::make_unique<ProjectileCameraAnimator>(gameWorld.get(), ui.view, ui.hud);
        ui.view.cameraMode = kCameraProjectile;
        ui.view.previousCameraMode = kCameraThirdPerson;
    }
    void TearDown() override
    {
        // Released in reverse order of creation, before the base TearDown removes the world and
        // the view they point into.
        animator.reset();
        entities.reset();
        CameraAnimatorFixture::TearDown();
    }

    // A listed shell with the server's id, flying along direction, its node at `at`
    // (none when withNode is false).
    Projectile* addShell(irr::s32 id, const vector3df& direction, const vector3df& at, bool withNode = true)
    {
        auto shell = std::make_unique<Projectile>();
        shell->setIndex(id);
        shell->setDirection(direction);
        if (withNode)
        {
            irr::scene::ISceneNode* node = smgr->addEmptySceneNode(nullptr);
            node->setPosition(at);
            // Refreshes the absolute position so it matches `at` without waiting for a scene pass.
            node->updateAbsolutePosition();
            shell->setNode(node);
        }
        // MatchEntities takes ownership; the returned pointer stays usable until removeProjectile
        // is called with it.
        return entities->addProjectile(std::move(shell));
    }

    std::unique_ptr<MatchEntities> entities;
    std::unique_ptr<ProjectileCameraAnimator> animator;
};

struct RideCase
{
    const char* name;
    vector3df direction;
    vector3df position;
};

TEST_F(ProjectileCameraTest, RidesHalfAUnitBehindTheShellLookingAlongIt)
{
    const vector3df shellAt(10, 5, 20);
    // The target is 0.15 above the shell, and the position is 0.5 back along the normalised
    // direction. For example, (3,0,4) normalises to (0.6,0,0.8), half of which is (0.3,0,0.4),
    // giving (9.7, 5.15, 19.6). A zero direction puts the camera on the target itself.
    const RideCase cases[] = {
        {"a direction longer than 1 counts only as a direction", {0, 0, 2}, {10, 5.15f, 19.5f}},
        {"slanted", {3, 0, 4}, {9.7f, 5.15f, 19.6f}},
        {"climbing", {0, 4, -3}, {10, 4.75f, 20.3f}},
        {"no direction: on the shell", {0, 0, 0}, {10, 5.15f, 20}},
    };
    for (const RideCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Projectile* shell = addShell(7, c.direction, shellAt);
        animator->setFollowedProjectile(7);
        animator->animateNode(camera, 1000);
        EXPECT_TRUE(near(camera->getPosition(), c.position));
        EXPECT_TRUE(near(camera->getTarget(), vector3df(10, 5.15f, 20)));
        // Each case removes its shell so the next one can register id 7 again.
        entities->removeProjectile(shell);
    }
    // The shell was present in every case, so no case may leave projectile mode.
    EXPECT_EQ(ui.journal.count("view.setCameraMode 2"), 0u);
}

TEST_F(ProjectileCameraTest, AShellThatIsGoneSendsTheCameraBackToThePreviousMode)
{
    Projectile* shell = addShell(7, vector3df(0, 0, 1), vector3df(0, 0, 0));
    animator->setFollowedProjectile(7);
    animator->animateNode(camera, 1000);
    entities->removeProjectile(shell);

    // The next frame finds no shell with id 7, because it was removed after the first frame.
    animator->animateNode(camera, 1016);
    EXPECT_EQ(ui.journal.lines, std::vector<std::string>{"view.setCameraMode 2"});
    // Giving up also clears the followed id to 0.
    EXPECT_EQ(animator->getFollowedProjectile(), 0u);
}

TEST_F(ProjectileCameraTest, NoShellFollowedOrOneWithoutNodeAlsoReturnsToThePreviousMode)
{
    animator->animateNode(camera, 1000);
    EXPECT_EQ(ui.journal.count("view.setCameraMode 2"), 1u) << "nothing followed";

    addShell(9, vector3df(0, 0, 1), vector3df(), false);
    animator->setFollowedProjectile(9);
    animator->animateNode(camera, 1016);
    EXPECT_EQ(ui.journal.count("view.setCameraMode 2"), 2u) << "a shell without node";
    // A shell without a node keeps its id followed, unlike a removed one, yet the camera is not
    // moved.
    EXPECT_EQ(animator->getFollowedProjectile(), 9u);
    EXPECT_TRUE(cameraUntouched());
}

} // namespace
