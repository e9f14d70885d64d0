// Every effect preset draws on a real OpenGL window: with the generated atlas, blending and
// the View's frame, each changes pixels of the empty scene.
#include "OpenGlSceneFixture.h"

#include "ui/menus/Menu.h"
#include "view/MatchEffects.h"
#include "view/particles/CParticleSystem.h"
#include "view/particles/ParticleManager.h"

#include <irrlicht.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace
{
using irr::core::vector3df;
using irr::video::SColor;

class ParticleScreenTest : public OpenGlSceneFixture
{
protected:
    void setUpScene() override { lookAlongZ(); }

    // Frames 17 ms apart on the stopped engine clock for `ms` of its time, and at least three
    // (a node's first frame only records the time): a loaded machine sees the same frames of
    // each effect as a quiet one, not a late one after its particles died.
    void framesFor(int ms)
    {
        irr::ITimer* timer = device->getTimer();
        if (!timer->isStopped())
            timer->stop();
        for (int frame = 0; (frame < 3 || frame * kFrameMs < ms) && device->run(); ++frame)
        {
            timer->setTime(timer->getTime() + kFrameMs);
            view->render();
        }
    }
    static constexpr int kFrameMs = 17;

    // Pixels of the screen that differ from the same pixel of `background` by more than
    // noise in any channel.
    int changedPixels(const X11Display::Image& background)
    {
        const X11Display::Image image = display.captureScreen();
        int changed = 0;
        for (int y = 0; y < image.height; ++y)
        {
            for (int x = 0; x < image.width; ++x)
            {
                const uint8_t* p = image.pixel(x, y);
                const uint8_t* q = background.pixel(x, y);
                if (std::abs(p[0] - q[0]) > 8 || std::abs(p[1] - q[1]) > 8 || std::abs(p[2] - q[2]) > 8)
                    ++changed;
            }
        }
        return changed;
    }

    void removeParticleSystems()
    {
        irr::core::array<irr::scene::ISceneNode*> nodes;
        smgr->getSceneNodesFromType(irr::scene::ESNT_PSYS, nodes);
        for (irr::u32 i = 0; i < nodes.size(); ++i)
            nodes[i]->remove();
    }
};

TEST_F(ParticleScreenTest, EveryPresetChangesPixelsOfTheEmptyScene)
{
    ParticleManager& presets = *view->getMatchEffects().getParticleManager();
    irr::scene::ISceneNode* near = smgr->addEmptySceneNode(nullptr);
    near->setPosition(vector3df(0.f, 0.f, 8.f));
    near->setRotation(vector3df(-90.f, 0.f, 0.f)); // the barrel's y points at the camera
    irr::scene::ISceneNode* far = smgr->addEmptySceneNode(nullptr);
    far->setPosition(vector3df(0.f, -2.f, 25.f));
    const SColor white(0xFFFFFFFF);
    struct Case
    {
        std::string name;
        std::function<void()> create;
        int waitMs = 700; // within the effect's removal time and its particles' lives
    };
    const Case cases[] = {
        {"explosion", [&] { presets.createExplosion(vector3df(0.f, 0.f, 25.f), vector3df(), vector3df(1, 1, 1)); }},
        {"dust", [&] { presets.createDust(vector3df(0.f, 0.f, 15.f), vector3df(), vector3df(1, 1, 1), white, white); }},
        {"smoke", [&] { presets.createSmoke(far, vector3df(), vector3df(), vector3df(1, 1, 1), white, white); }},
        {"muzzle flash", [&] { presets.createMuzzleFlash(near, vector3df(), vector3df(1, 1, 1), 5.f); }, 250},
        {"secondary muzzle flash",
         [&] { presets.createSecondaryMuzzleFlash(near, vector3df(), vector3df(3.f, 3.f, 3.f)); }},
        {"projectile trail", [&] { presets.createProjectileTrail(near, vector3df()); }},
        {"bullet impact", [&] { presets.createBulletImpact(vector3df(0.f, 0.f, 4.f), vector3df(2, 2, 2), white); },
         350},
        {"water splash",
         [&] { presets.createWaterSplash(vector3df(0.f, -3.f, 20.f), vector3df(), vector3df(1, 1, 1), false); }},
    };
    framesFor(200);
    const X11Display::Image background = display.captureScreen();
    framesFor(100);
    EXPECT_LT(changedPixels(background), 50) << "the empty scene stands still";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.create();
        framesFor(c.waitMs);
        EXPECT_GT(changedPixels(background), 200);
        removeParticleSystems();
        framesFor(100);
    }
}
} // namespace
