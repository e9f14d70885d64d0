// The effect presets as the View holds them: what every effect does on screen (it shows,
// its particles die, it ends), the wind from the map, and the freeze at the end of a match.
#include "ViewFixture.h"

#include "support/LogCapture.h"

#include "view/MatchEffects.h"
#include "view/particles/CParticleDrawer.h"
#include "view/particles/CParticleSystem.h"
#include "view/particles/ColorAffector.h"
#include "view/particles/ColorAffectorQ.h"
#include "view/particles/GravityAffector.h"
#include "view/particles/ParticleManager.h"
#include "world/Map.h"

#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
using irr::core::vector3df;
using irr::scene::CParticleSystem;
using irr::scene::particle::CParticleDrawer;
using irr::video::SColor;

// The format attribute lets the compiler check each call's arguments against its printf pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    char text[256];
    va_list args;
    va_start(args, pattern);
    // vsnprintf writes at most 255 characters plus the terminating zero, so longer results are cut
    // short but the buffer still holds a valid string.
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// %g prints the shortest form of each component, so (1, 2, 3) gives "1,2,3" and 7.071068 gives
// "7.07107", which is how the expected strings in the wind test are written.
std::string vec(const vector3df& v)
{
    return format("%g,%g,%g", v.X, v.Y, v.Z);
}

// Turns a drawer's affectors, in their stored order, into one comparable string: "C:" with a
// colour affector's target as hex, "Q:" with both colours of a ColorAffectorQ, "G:" with a gravity
// vector, or "?" for any other type. A gravity of (0,1,-2) followed by wind gives "aff=G:0,1,-2
// G:7.07107,0,7.07107".
std::string describeAffectors(const CParticleDrawer& drawer)
{
    std::string text = "aff=";
    for (const auto& held : drawer.getAffectors())
    {
        irr::scene::particle::IPsysAffector* affector = held.get();
        // Anything longer than the four characters of "aff=" means a token is already written, so
        // the space goes only between tokens and never after the prefix.
        if (text.size() > 4)
            text += ' ';
        // The casts are tried in this order, and the first one that succeeds names the token.
        if (auto* colour = dynamic_cast<irr::scene::particle::ColorAffector*>(affector))
            text += format("C:%08X", colour->getTarget().color);
        else if (auto* curve = dynamic_cast<irr::scene::particle::ColorAffectorQ*>(affector))
            text += format("Q:%08X,%08X", curve->getFirst().color, curve->getSecond().color);
        else if (auto* gravity = dynamic_cast<irr::scene::particle::GravityAffector*>(affector))
            text += "G:" + vec(gravity->getGravity());
        else
            text += "?";
    }
    return text;
}

struct PresetCase
{
    std::string name;
    std::function<void(ParticleManager&, irr::scene::ISceneNode* parent)> create;
    irr::u32 removalMs; // when the node removes itself; 0: its owner removes it (a weapon that stops)
};

// Every preset as the match makes them, with the time each effect lasts on screen.
const std::vector<PresetCase>& presetCases()
{
    // Built once on the first call and then shared by every later caller; the lambdas capture
    // nothing, so the static vector holds no references to a test's locals.
    static const std::vector<PresetCase> cases = {
        {"explosion",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             // Presets placed in world space ignore the parent argument; only smoke, the muzzle
             // flashes and the trail attach to it.
             m.createExplosion(vector3df(1, 2, 3), vector3df(0, 0, 10), vector3df(1, 1, 1));
         },
         2000},
        {"dust",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createDust(vector3df(4, 0, 4), vector3df(), vector3df(1, 1, 1), SColor(0x11223344), SColor(0x55667788));
         },
         3000},
        {"smoke",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createSmoke(parent, vector3df(0, 0.5f, -1), vector3df(), vector3df(0.5f, 1, 0.5f), SColor(0x3C3C3C3C),
                           SColor(0x501E1E1E));
         },
         7500},
        {"muzzle flash",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createMuzzleFlash(parent, vector3df(90, 0, 0), vector3df(1, 1, 1), 5.f);
         },
         1500},
        {"muzzle flash without ring growth",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             // The same call as the case above, but with 0 as the last argument, so the zero value
             // of that argument also has to show particles and end on time.
             m.createMuzzleFlash(parent, vector3df(90, 0, 0), vector3df(1, 1, 1), 0.f);
         },
         1500},
        {"secondary muzzle flash",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createSecondaryMuzzleFlash(parent, vector3df(0, 0, 90), vector3df(0.5f, 0.5f, 0.5f));
         },
         0},
        {"projectile trail",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createProjectileTrail(parent, vector3df(0, 0, -0.5f));
         },
         8000},
        {"bullet impact",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createBulletImpact(vector3df(7, 1, 7), vector3df(2, 3, 4), SColor(0xFF804020));
         },
         500},
        {"water splash",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createWaterSplash(vector3df(0, 3, 0), vector3df(), vector3df(1, 2, 1), false);
         },
         2000},
        {"small water splash",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createWaterSplash(vector3df(0, 3, 0), vector3df(), vector3df(1, 2, 1), true);
         },
         2000},
    };
    return cases;
}

class ParticlePresetTest : public ViewFixture
{
protected:
    // Collects every scene node of the particle-system type. A node of that type that is not a
    // CParticleSystem would come back as a null pointer from the dynamic_cast.
    std::vector<CParticleSystem*> particleNodes() const
    {
        irr::core::array<irr::scene::ISceneNode*> found;
        smgr->getSceneNodesFromType(irr::scene::ESNT_PSYS, found);
        std::vector<CParticleSystem*> nodes;
        for (irr::u32 i = 0; i < found.size(); ++i)
            nodes.push_back(dynamic_cast<CParticleSystem*>(found[i]));
        return nodes;
    }

    // The node the call adds.
    CParticleSystem* added(const std::function<void()>& call) const
    {
        // Takes the node list before and after the call and returns the first node, in scene
        // order, that was not there before. It returns null if the call added nothing, and only
        // one node if it added several.
        const std::vector<CParticleSystem*> before = particleNodes();
        call();
        const std::set<CParticleSystem*> old(before.begin(), before.end());
        for (CParticleSystem* node : particleNodes())
        {
            if (!old.count(node))
                return node;
        }
        return nullptr;
    }

    // Dereferences the manager pointer without checking it, so the view's match effects must
    // already own a particle manager.
    ParticleManager& presets() const { return *view->getMatchEffects().getParticleManager(); }
};

// What every effect must do on screen, frame by frame at 60 frames a second: it shows
// particles drawn from the shared atlas, blended and unlit; no particle lives past its own
// lifetime nor past the longest its drawer gives; and the node takes itself out of the scene
// when the effect is over (an effect without an end stays with the weapon that fires it).
TEST_F(ParticlePresetTest, EveryPresetShowsItsParticlesAndEndsByItself)
{
    // An empty node with id 42 that the attached presets hang from.
    irr::scene::ISceneNode* parent = smgr->addEmptySceneNode(nullptr, 42);
    // The atlas is looked up by the manager's path, so comparing pointers below checks that each
    // material uses this same texture.
    irr::video::ITexture* atlas = driver->getTexture(ParticleManager::kAtlasPath);
    ASSERT_NE(atlas, nullptr) << "the generated atlas";
    irr::scene::ICameraSceneNode* camera = view->getCamera();
    camera->setPosition(vector3df(0, 5, -30));
    camera->setTarget(vector3df(0, 0, 0));
    irr::ITimer* timer = device->getTimer();
    for (const PresetCase& c : presetCases())
    {
        SCOPED_TRACE(c.name);
        CParticleSystem* made = added([&] { c.create(presets(), parent); });
        ASSERT_NE(made, nullptr);
        // Held through an EngineRef so the loop can still ask the node for its parent after the
        // node has taken itself out of the scene.
        const EngineRef<CParticleSystem> node = shareRef(made);
        ASSERT_GT(node->getDrawerCount(), 0u);
        for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
        {
            const irr::video::SMaterial& material = node->getMaterial(i);
            EXPECT_EQ(material.MaterialType, irr::video::EMT_ONETEXTURE_BLEND) << i;
            EXPECT_EQ(material.getTexture(0), atlas) << i;
            EXPECT_FALSE(material.Lighting) << i;
            EXPECT_FALSE(material.ZWriteEnable) << i;
        }
        const irr::u32 start = timer->getTime();
        // Each effect is watched for 100 ms past its removal time (the explosion for 2100 ms). An
        // effect with removalMs 0 is watched for 3000 ms.
        const irr::u32 watchedMs = c.removalMs ? c.removalMs + 100 : 3000;
        size_t mostLive = 0;
        // Steps of 17 ms approximate 60 frames a second; for a 2100 ms window that is at most 123
        // frames. The loop stops early once the node has left the scene.
        for (irr::u32 t = start + 17; t <= start + watchedMs && node->getParent(); t += 17)
        {
            timer->setTime(t);
            smgr->drawAll(); // animates, ages, draws, then empties the deletion queue
            size_t live = 0;
            for (irr::u32 d = 0; d < node->getDrawerCount(); ++d)
            {
                auto* drawer = static_cast<CParticleDrawer*>(node->getDrawer(d));
                // The emitter stores lifetimes in milliseconds, while particle life and age are in
                // seconds; the 0.001 tolerance absorbs float rounding.
                const irr::f32 longestSec = irr::f32(drawer->getEmitter()->getParameters().maxLifeTime) / 1000.f;
                for (const irr::scene::particle::Particle& p : drawer->getLiveParticles())
                {
                    ASSERT_LE(p.life, longestSec + 0.001f) << "drawer " << d;
                    // Age may run over life by at most one 17 ms frame step.
                    ASSERT_LE(p.age, p.life + 0.017f) << "drawer " << d << ": a particle outlived its life";
                }
                live += drawer->getLiveParticles().size();
            }
            mostLive = std::max(mostLive, live);
            // Until its removal time the node must stay in the scene; a node that leaves early
            // fails here at the time it left.
            if (c.removalMs && t < start + c.removalMs)
                ASSERT_NE(node->getParent(), nullptr) << "gone early, at " << t - start << " ms";
        }
        EXPECT_GT(mostLive, 0u) << "the effect showed nothing";
        if (c.removalMs)
            EXPECT_EQ(node->getParent(), nullptr) << "still in the scene after " << watchedMs << " ms";
        else
            EXPECT_NE(node->getParent(), nullptr) << "its weapon removes it, not the clock";
        // A node that removes itself only with its weapon is taken out here, so the next case
        // starts without it.
        if (node->getParent())
            node->remove();
    }
}

TEST_F(ParticlePresetTest, DustAndSmokeFeelTheWindOfTheMapOnlyWhileItBlows)
{
    Map map("map", "map.zip", 600, 8, false);
    struct Case
    {
        vector3df direction;
        float strength;
        std::string wind; // the second affector, or none
    };
    // The NaN cases check that a wind strength or direction that is not a number is logged and
    // never becomes a wind vector with NaN in it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At strength 2, direction (1,0,1) is expected as a wind of length 10 along its normal, giving
    // 7.07107 on both axes. A zero direction gives a zero vector but still an affector, while a
    // strength of zero, below zero or NaN gives no wind affector at all.
    const Case cases[] = {
        {{1, 0, 1}, 2.f, "G:7.07107,0,7.07107"},
        {{0, 0, 0}, 2.f, "G:0,0,0"},
        {{1, 0, 0}, 0.f, ""},
        {{1, 0, 0}, -1.f, ""},
        {{1, 0, 0}, nan, ""},
        {{nan, 0, 0}, 1.f, "G:0,0,0"},
    };
    // The map is a local of this test, so forgetMap is called below before the map goes out of
    // scope.
    view->getMatchEffects().setPresetsMap(&map);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(vec(c.direction) + " strength " + std::to_string(c.strength));
        map.setWindDirection(c.direction);
        map.setWindStrength(c.strength);
        // A fresh capture for each case means "not a number" can only come from this case's
        // presets.
        LogCapture log;
        CParticleSystem* dust =
            added([&] { presets().createDust(vector3df(), vector3df(), vector3df(1, 1, 1), SColor(0), SColor(0)); });
        CParticleSystem* smoke = added([&] {
            presets().createSmoke(nullptr, vector3df(), vector3df(), vector3df(1, 1, 1), SColor(0), SColor(0));
        });
        // The wind is expected as a second affector after each preset's own gravity, separated by
        // one space.
        const std::string suffix = c.wind.empty() ? "" : " " + c.wind;
        EXPECT_EQ(describeAffectors(*static_cast<CParticleDrawer*>(dust->getDrawer(0))), "aff=G:0,1,-2" + suffix);
        EXPECT_EQ(describeAffectors(*static_cast<CParticleDrawer*>(smoke->getDrawer(0))), "aff=G:0,0.8,0" + suffix);
        // The warning must appear exactly when the strength or the X of the direction is NaN.
        EXPECT_EQ(log.text().find("not a number") != std::string::npos,
                  std::isnan(c.strength) || std::isnan(c.direction.X));
    }
    // After forgetMap, a strong wind set on the map must no longer reach new dust.
    view->getMatchEffects().forgetMap();
    map.setWindDirection(vector3df(1, 0, 0));
    map.setWindStrength(3.f);
    CParticleSystem* calm =
        added([&] { presets().createDust(vector3df(), vector3df(), vector3df(1, 1, 1), SColor(0), SColor(0)); });
    EXPECT_EQ(describeAffectors(*static_cast<CParticleDrawer*>(calm->getDrawer(0))), "aff=G:0,1,-2")
        << "the map is forgotten";
}

TEST_F(ParticlePresetTest, FrozenSystemsStopWhereTheyAre)
{
    // The secondary muzzle flash has no end time, so both systems are still alive during the later
    // frames.
    presets().createExplosion(vector3df(0, 0, 20), vector3df(), vector3df(1, 1, 1));
    presets().createSecondaryMuzzleFlash(nullptr, vector3df(), vector3df(1, 1, 1));
    irr::scene::ICameraSceneNode* camera = view->getCamera();
    camera->setPosition(vector3df(0, 5, -20));
    camera->setTarget(vector3df(0, 0, 20));
    auto drawFrame = [&](irr::u32 timeMs) {
        device->getTimer()->setTime(timeMs);
        smgr->drawAll();
    };
    irr::u32 t = device->getTimer()->getTime();
    // Five 20 ms frames: the first only records the time, and the rest emit and move particles, so
    // there are positions to compare.
    for (int i = 0; i < 5; ++i)
        drawFrame(t += 20);

    auto snapshot = [&] {
        std::vector<vector3df> positions;
        for (CParticleSystem* node : particleNodes())
        {
            for (irr::u32 d = 0; d < node->getDrawerCount(); ++d)
            {
                for (const irr::scene::particle::Particle& p :
                     static_cast<CParticleDrawer*>(node->getDrawer(d))->getLiveParticles())
                    positions.push_back(p.position);
            }
        }
        return positions;
    };
    const std::vector<vector3df> before = snapshot();
    // Requiring more than 50 particles keeps the equality below from passing on an empty or nearly
    // empty snapshot.
    ASSERT_GT(before.size(), 50u);
    view->getMatchEffects().freezeParticleSystems();
    for (int i = 0; i < 10; ++i)
        drawFrame(t += 20);
    // Exact equality on the ordered positions also catches particles that were added or removed,
    // not only ones that moved.
    EXPECT_EQ(snapshot(), before) << "nothing made, aged, moved or killed while frozen";
    for (CParticleSystem* node : particleNodes())
        EXPECT_TRUE(node->isFrozen());
}
} // namespace
