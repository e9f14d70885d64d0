// Stencil shadows of match tanks on an OpenGL window with a stencil buffer: shown near the
// camera, hidden beyond 150 units, for every part (the parts' shadows hang below their
// level-of-detail nodes, out of the children's lists).
#include "OpenGlSceneFixture.h"

#include "scene/SceneWalk.h"
#include "view/MatchEffects.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"

#include <irrlicht.h>

#include <vector>

namespace
{
using irr::core::vector3df;

class ShadowScreenTest : public OpenGlSceneFixture
{
protected:
    // As the game opens its window when stencil shadows are on.
    irr::IrrlichtDevice* makeDevice() override
    {
        irr::SIrrlichtCreationParameters withStencil;
        withStencil.DriverType = irr::video::EDT_OPENGL;
        withStencil.WindowSize = screenSize;
        withStencil.Stencilbuffer = true;
        return irr::createDeviceEx(withStencil);
    }

    std::vector<irr::scene::ISceneNode*> shadowsOf(const Tank& tank) const
    {
        irr::core::array<irr::scene::ISceneNode*> found;
        irr::scene::collectNodesOfType(tank.getPlatform()->getNode(), irr::scene::ESNT_SHADOW_VOLUME, found);
        return std::vector<irr::scene::ISceneNode*>(found.pointer(), found.pointer() + found.size());
    }
};

TEST_F(ShadowScreenTest, TankShadowsShowWithinAHundredAndFiftyUnitsOnly)
{
    if (!driver->queryFeature(irr::video::EVDF_STENCIL_BUFFER))
        GTEST_SKIP() << "no stencil buffer on this display";
    view->getVideoDetail().stencil = true;
    world->setActive(true);
    Tank* tank = addPlayerWithTank(2, indices(0, 0, 0))->getTank();
    ASSERT_NE(tank, nullptr);
    // Platform, armor, turret and barrel each cast one.
    ASSERT_EQ(shadowsOf(*tank).size(), 4u);

    struct DistanceCase
    {
        irr::f32 distance;
        bool shown;
    };
    const DistanceCase cases[] = {{200.f, false}, {100.f, true}, {151.f, false}};
    for (const DistanceCase& c : cases)
    {
        SCOPED_TRACE(c.distance);
        view->getCamera()->setPosition(vector3df(0.f, 5.f, -c.distance));
        view->getCamera()->setTarget(vector3df(0.f, 0.f, 0.f));
        frames(2);
        for (irr::scene::ISceneNode* shadow : shadowsOf(*tank))
            EXPECT_EQ(shadow->isVisible(), c.shown);
    }
}

} // namespace
