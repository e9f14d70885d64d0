/*
 * Checks that each of the five camera animators leaves an ordinary scene node alone. Every case
 * builds its animator through a factory, attaches it to a fresh empty node and animates the node
 * twice. The test then reads back four things: the node's position, its list of animators, the
 * journal of view requests and the HUD caption.
 */
#include "CameraAnimatorFixture.h"

#include "view/FirstPersonCameraAnimator.h"
#include "view/KillCameraAnimator.h"
#include "view/ObserverCameraAnimator.h"
#include "view/ProjectileCameraAnimator.h"
#include "view/ThirdPersonCameraAnimator.h"

#include <algorithm>
#include <functional>
#include <string>

using irr::core::vector3df;
using irr::scene::ISceneNodeAnimator;

namespace
{

class NonCameraNodeTest : public CameraAnimatorFixture
{
};

// One row of the table: the name labels failures through SCOPED_TRACE, and make builds a new
// animator over the fixture's world and recording UI, returned holding one reference that the
// caller must drop.
struct AnimatorCase
{
    const char* name;
    std::function<ISceneNodeAnimator*(World*, RecordingUserInterface&)> make;
};

// Every animator would move a camera or switch the mode here (a living local tank, a
// candidate to follow, a missing shell, a finished kill camera); on an ordinary node none
// of them does anything.
TEST_F(NonCameraNodeTest, EveryCameraAnimatorIgnoresANodeThatIsNoCamera)
{
    giveLocalTank(vector3df(0, 0, 0));
    addPlayer(1, "Alice", vector3df(30, 0, 0));
    // Mode none is the mode during a kill camera, so this is the state in which a kill camera
    // would end and switch the mode.
    ui.view.cameraMode = kCameraNone;
    using irr::scene::FirstPersonCameraAnimator;
    using irr::scene::KillCameraAnimator;
    using irr::scene::ProjectileCameraAnimator;
    using irr::scene::SpectatorCameraAnimator;
    using irr::scene::ThirdPersonCameraAnimator;
    using Ui = RecordingUserInterface;
    const AnimatorCase cases[] = {
        {"first person", [](World* w, Ui& u) { return new FirstPersonCameraAnimator(w, u.hud); }},
        {"third person", [](World* w, Ui& u) { return new ThirdPersonCameraAnimator(w, u.hud); }},
        {"spectator", [](World* w, Ui& u) { return new SpectatorCameraAnimator(w, u.view, u.hud); }},
        {"projectile",
         [](World* w, Ui& u) {
             auto* animator = new ProjectileCameraAnimator(w, u.view, u.hud);
             // The world holds no projectile with id 7, so this is the case of the missing shell.
             animator->setFollowedProjectile(7);
             return animator;
         }},
        {"kill",
         [](World*, Ui& u) { return new KillCameraAnimator(u.view, 0, vector3df(1, 2, 3), vector3df(4, 5, 6)); }},
    };
    for (const AnimatorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new node for each case, so no animator sees another's effects; the null parent puts it
        // under the scene manager's root.
        irr::scene::ISceneNode* node = smgr->addEmptySceneNode(nullptr);
        node->setPosition(vector3df(7, 8, 9));
        ISceneNodeAnimator* animator = c.make(gameWorld.get(), ui);
        node->addAnimator(animator);
        // addAnimator took its own reference, so after this drop the node holds the only one.
        animator->drop();
        // Two calls eight seconds apart, so an animator that acts on its first call or only after
        // time has passed has had both chances.
        node->OnAnimate(1000);
        node->OnAnimate(9000);
        EXPECT_EQ(node->getPosition(), vector3df(7, 8, 9));
        // Still one animator: none of them removed itself from the node.
        EXPECT_EQ(node->getAnimators().size(), 1u);
        // rfind with position 0 is a prefix test, so this counts every request the animator sent
        // to the view.
        EXPECT_EQ(std::count_if(ui.journal.lines.begin(), ui.journal.lines.end(),
                                [](const std::string& line) { return line.rfind("view.", 0) == 0; }),
                  0);
        EXPECT_TRUE(ui.hud.caption.empty());
    }
}

} // namespace
