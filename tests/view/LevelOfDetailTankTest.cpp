// Match tanks as the game builds them, with level-of-detail parts whose joints, shadows and
// level-0 nodes stay out of the scene graph's children: the View's effects and walks must
// still find what hangs on those joints, and each tank is drawn once a frame.
#include "ViewFixture.h"

#include "scene/AnimatedLODSceneNode.h"
#include "scene/SceneWalk.h"
#include "view/BumpShaderCallback.h"
#include "view/Lighting.h"
#include "view/MatchEffects.h"
#include "view/particles/CParticleSystem.h"
#include "view/particles/ParticleManager.h"
#include "world/Barrel.h"
#include "world/PartNodes.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/Turret.h"

#include <ICameraSceneNode.h>
#include <ILightSceneNode.h>
#include <ITimer.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
using irr::core::vector3df;

class LevelOfDetailTank : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        device->getTimer()->setTime(10000);
        world->setActive(true);
        tank = addPlayerWithTank(2, indices(0, 0, 0))->getTank();
        ASSERT_NE(tank, nullptr);
        barrel = tank->getTurret()->getBarrel()->getNode();
        ASSERT_NE(barrel, nullptr);
    }

    std::vector<irr::scene::ISceneNode*> below(irr::scene::ISceneNode* node, irr::scene::ESCENE_NODE_TYPE type) const
    {
        irr::core::array<irr::scene::ISceneNode*> found;
        irr::scene::collectNodesOfType(node, type, found);
        return std::vector<irr::scene::ISceneNode*>(found.pointer(), found.pointer() + found.size());
    }

    irr::scene::ISceneNode* barrelExit() const
    {
        irr::scene::IAnimatedMeshSceneNode* animated = partnodes::asAnimated(barrel);
        return animated ? animated->getJointNode("barrel_exit") : nullptr;
    }

    // The camera `distance` units in front of the tank, looking at it.
    void lookFrom(irr::f32 distance)
    {
        irr::scene::ICameraSceneNode* camera = view->getCamera();
        camera->setPosition(vector3df(0.f, 2.f, -distance));
        camera->setTarget(vector3df(0.f, 1.f, 0.f));
        camera->updateAbsolutePosition();
        smgr->setActiveCamera(camera);
    }

    // The triangles of the tank's parts at the levels they draw from where the camera is.
    irr::u32 tankTriangles() const
    {
        irr::u32 triangles = 0;
        for (irr::scene::ISceneNode* node : below(tank->getPlatform()->getNode(), irr::scene::ESNT_ANY))
        {
            irr::scene::IMesh* mesh = nullptr;
            if (node->getType() == irr::scene::ESNT_ANIMATED_LOD)
            {
                auto* lod = static_cast<irr::scene::AnimatedLODSceneNode*>(node);
                mesh = lod->getLODMesh(lod->getCurrentLevel());
            }
            else if (node->getType() == irr::scene::ESNT_ANIMATED_MESH)
                mesh = static_cast<irr::scene::IAnimatedMeshSceneNode*>(node)->getMesh()->getMesh(0);
            for (irr::u32 i = 0; mesh && i < mesh->getMeshBufferCount(); ++i)
                triangles += mesh->getMeshBuffer(i)->getIndexCount() / 3;
        }
        return triangles;
    }

    // The triangles the scene manager sends to the driver in one frame.
    irr::u32 drawnTriangles()
    {
        smgr->getRootSceneNode()->OnAnimate(device->getTimer()->getTime());
        driver->beginScene(true, true, irr::video::SColor(0));
        smgr->drawAll();
        driver->endScene();
        return driver->getPrimitiveCountDrawn(0);
    }

    Tank* tank = nullptr;
    irr::scene::ISceneNode* barrel = nullptr;
};

TEST_F(LevelOfDetailTank, PrimaryShotFlashesAndLightsAtTheBarrelExit)
{
    ASSERT_EQ(barrel->getType(), irr::scene::ESNT_ANIMATED_LOD);
    irr::scene::ISceneNode* exit = barrelExit();
    ASSERT_NE(exit, nullptr);
    view->getMatchEffects().addMuzzleFlash(*tank, true);

    EXPECT_EQ(below(exit, irr::scene::ESNT_PSYS).size(), 1u);
    const std::vector<irr::scene::ISceneNode*> lights = below(exit, irr::scene::ESNT_LIGHT);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->getID(), MatchEffects::kPrimaryShotLightId);
    EXPECT_EQ(lights[0]->getParent(), exit);
    EXPECT_EQ(lights[0]->getPosition(), vector3df(0.f, 0.f, 0.5f));
}

// Shots in one frame would draw the same flash over each other: a barrel gets one flash and
// light a frame, however many shots a server sends in it, and the next frame's shot its own.
TEST_F(LevelOfDetailTank, ABarrelFlashesOnceAFrame)
{
    irr::scene::ISceneNode* exit = barrelExit();
    ASSERT_NE(exit, nullptr);
    irr::ITimer* timer = device->getTimer();
    for (int shot = 0; shot < 50; ++shot)
        view->getMatchEffects().addMuzzleFlash(*tank, true);
    EXPECT_EQ(below(exit, irr::scene::ESNT_PSYS).size(), 1u);
    EXPECT_EQ(below(exit, irr::scene::ESNT_LIGHT).size(), 1u);

    timer->setTime(timer->getTime() + 16);
    view->getMatchEffects().addMuzzleFlash(*tank, true);
    view->getMatchEffects().addMuzzleFlash(*tank, true);
    EXPECT_EQ(below(exit, irr::scene::ESNT_PSYS).size(), 2u);
    EXPECT_EQ(below(exit, irr::scene::ESNT_LIGHT).size(), 2u);
}

// A light and an emitter on the barrel's joint (hung there directly, as the shot's are): the
// light is one of the bump shader's lights, and the emitter freezes with every other
// particle system when the match is paused.
TEST_F(LevelOfDetailTank, JointMountedLightAndEmitterReachTheViewsWalks)
{
    lookFrom(30.f);
    irr::scene::ISceneNode* exit = barrelExit();
    ASSERT_NE(exit, nullptr);
    MatchEffects::addEffectLight(smgr, exit, vector3df(0.f, 0.f, 0.5f), irr::video::SColorf(1.f, 1.f, 1.f), 20.f,
                                 MatchEffects::kPrimaryShotLightId, 800);
    view->getMatchEffects().getParticleManager()->createMuzzleFlash(exit, vector3df(90.f, 0.f, 0.f),
                                                                    vector3df(1.f, 1.f, 1.f), 0.5f);
    const std::vector<irr::scene::ISceneNode*> lights = below(exit, irr::scene::ESNT_LIGHT);
    const std::vector<irr::scene::ISceneNode*> flashes = below(exit, irr::scene::ESNT_PSYS);
    ASSERT_EQ(lights.size(), 1u);
    ASSERT_EQ(flashes.size(), 1u);
    lights[0]->updateAbsolutePosition();

    view->getLighting().updateBumpLights(smgr, true);
    const BumpShaderCallback& shader = view->getLighting().getBumpCallback();
    EXPECT_FLOAT_EQ(shader.fLightStrength[0], 20.f);
    EXPECT_TRUE(shader.fvLightPosition[0].equals(lights[0]->getAbsolutePosition()));

    view->getMatchEffects().freezeParticleSystems();
    auto* flash = dynamic_cast<irr::scene::CParticleSystem*>(flashes[0]);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->isFrozen());
}

// Near the camera the level-0 nodes draw, farther away the reduced levels: never both, never
// a part twice.
TEST_F(LevelOfDetailTank, EachPartIsDrawnOnceAFrameAtEveryDistance)
{
    const irr::f32 distances[] = {10.f, 60.f, 130.f, 400.f};
    for (irr::f32 distance : distances)
    {
        SCOPED_TRACE(distance);
        lookFrom(distance);
        drawnTriangles(); // the first frame after a move brings every transform up to date
        const irr::u32 expected = tankTriangles();
        ASSERT_GT(expected, 0u);
        EXPECT_EQ(drawnTriangles(), expected);
    }
}

// Another player's tank is put where each state report says, frame after frame, while it
// drives close by: it is still drawn once a frame, at one place, never beside a copy.
TEST_F(LevelOfDetailTank, ATankMovedEveryFrameIsDrawnOnceAFrame)
{
    lookFrom(15.f);
    irr::scene::ISceneNode* platform = tank->getPlatform()->getNode();
    ASSERT_NE(platform, nullptr);
    for (int frame = 0; frame < 12; ++frame)
    {
        SCOPED_TRACE(frame);
        platform->setPosition(vector3df(-6.f + 1.2f * static_cast<irr::f32>(frame), 0.f, 0.f));
        platform->setRotation(vector3df(0.f, 15.f * static_cast<irr::f32>(frame), 0.f));
        const irr::u32 drawn = drawnTriangles();
        EXPECT_EQ(drawn, tankTriangles());
    }
}

} // namespace
