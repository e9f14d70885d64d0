// The effect presets as the View holds them: every preset's node and drawers against the
// numbers of its recipe, the wind from the map, and the freeze at the end of a match.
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

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    char text[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

std::string vec(const vector3df& v)
{
    return format("%g,%g,%g", v.X, v.Y, v.Z);
}

std::string describeAffectors(const CParticleDrawer& drawer)
{
    std::string text = "aff=";
    for (const auto& held : drawer.getAffectors())
    {
        irr::scene::particle::IPsysAffector* affector = held.get();
        if (text.size() > 4)
            text += ' ';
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

std::string describe(CParticleDrawer& drawer)
{
    static const char* const kinds[] = {"billboard", "oriented", "trail"};
    const irr::scene::particle::EmitterParameters& p = drawer.getEmitter()->getParameters();
    const irr::core::vector2df& corner = drawer.getUVCoords()[0].Corners[0];
    return format("%s %s frames=%u@%g,%g ", kinds[drawer.getDrawerType()],
                  drawer.getMaterial().BackfaceCulling ? "cull" : "both", drawer.getUVCoords().size(), corner.X,
                  corner.Y) +
           "rot=" + vec(p.initialRotation) + " spin=" + vec(p.rotationSpeed) + " dir=" + vec(p.direction) +
           format(" turn=%d,%d,%d rate=%u-%u max=%u life=%u-%u size=%gx%g-%gx%g grow=%gx%g colour=%08X-%08X ",
                  p.maxAngleDegrees.X, p.maxAngleDegrees.Y, p.maxAngleDegrees.Z, p.minParticlesPerSecond,
                  p.maxParticlesPerSecond, p.maxParticles, p.minLifeTime, p.maxLifeTime, p.minStartSize.Width,
                  p.minStartSize.Height, p.maxStartSize.Width, p.maxStartSize.Height, p.sizeGrowth.Width,
                  p.sizeGrowth.Height, p.minStartColour.color, p.maxStartColour.color) +
           describeAffectors(drawer);
}

std::string describeNode(CParticleSystem& node, irr::scene::ISceneNode* givenParent)
{
    const irr::u32 culling = node.getAutomaticCulling();
    return format("id=%d %s ", node.getID(), node.getParent() == givenParent ? "given" : "root") +
           "pos=" + vec(node.getPosition()) + " rot=" + vec(node.getRotation()) + " scale=" + vec(node.getScale()) +
           (node.isLocalSpace() ? " local" : " world") +
           (culling == irr::scene::EAC_OFF   ? " culling=off"
            : culling == irr::scene::EAC_BOX ? " culling=box"
                                             : " ?");
}

struct PresetCase
{
    std::string name;
    std::function<void(ParticleManager&, irr::scene::ISceneNode* parent)> create;
    std::string node; // as describeNode gives it
    irr::u32 removalMs; // 0: none
    std::vector<std::string> drawers;
};

const std::string kFlash = "billboard cull frames=2@0.5,0 rot=0,0,0 spin=0,0,0 dir=0,0,0 turn=0,0,0 ";

// Typed from the recipes' tables, with the arguments each case passes.
const std::vector<PresetCase>& presetCases()
{
    static const std::vector<PresetCase> cases = {
        {"explosion",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createExplosion(vector3df(1, 2, 3), vector3df(0, 0, 10), vector3df(1, 1, 1));
         },
         "id=6 root pos=1,2,3 rot=0,0,10 scale=1,1,1 world culling=box",
         2000,
         {"trail cull frames=1@0.75,1 rot=0,0,0 spin=0,0,0 dir=0,15,0 turn=180,0,180 rate=0-500 max=30 "
          "life=500-1200 size=1x1-1.5x1.5 grow=0x0 colour=FFFFFF00-FFFFFF00 aff=C:00643200",
          "trail cull frames=3@0,0.625 rot=0,0,0 spin=0,0,0 dir=0,10,0 turn=180,0,180 rate=0-500 max=10 "
          "life=400-600 size=0.25x1-0.25x1 grow=2x2 colour=FFFF3C32-FFFF3C32 aff=Q:80808032,00000000",
          "billboard cull frames=5@0.5,0.5 rot=0,0,0 spin=1,0,0 dir=0,12,0 turn=45,0,45 rate=0-400 max=10 "
          "life=2000-3000 size=0.2x0.2-0.5x0.5 grow=0x0 colour=FFFF6400-FFFF6400 aff=Q:FF323232,FF323232 "
          "G:0,-15,0",
          "oriented both frames=1@0.75,0.5 rot=0,0,0 spin=0,0,0 dir=0,0,0 turn=0,0,0 rate=20-50 max=1 life=500-500 "
          "size=2.5x2.5-2.5x2.5 grow=15x15 colour=FFC86400-FFC88000 aff=C:00640A00",
          "billboard cull frames=4@0,0 rot=0,0,0 spin=1,0,0 dir=2,0,0 turn=0,180,0 rate=200-400 max=50 "
          "life=1000-1200 size=1x1-2x2 grow=2x2 colour=FFC8B400-FFC8B400 aff=Q:FF640000,00000000 G:0,10,0",
          "billboard cull frames=1@0.5,0.75 rot=0,0,0 spin=0,0,0 dir=0,6,0 turn=90,0,90 rate=20-50 max=10 "
          "life=1000-1200 size=1.5x1.5-2x2 grow=1x1 colour=FFFF8000-FFFF8000 aff=G:0,0.8,0 C:00FF8000",
          kFlash + "rate=20-50 max=5 life=200-300 size=1x1-1x1 grow=3x3 colour=FFFFFF64-FFFFFF64 aff=C:00FFFF64"}},
        {"dust",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createDust(vector3df(4, 0, 4), vector3df(), vector3df(1, 1, 1), SColor(0x11223344), SColor(0x55667788));
         },
         "id=7 root pos=4,0,4 rot=0,0,0 scale=1,1,1 world culling=box",
         3000,
         {"billboard cull frames=4@0,0 rot=0,0,0 spin=2,0,0 dir=2,0,0 turn=0,180,0 rate=0-2 max=1 life=1000-1200 "
          "size=1x1-2x2 grow=2x2 colour=11223344-55667788 aff=G:0,1,-2"}},
        {"smoke",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createSmoke(parent, vector3df(0, 0.5f, -1), vector3df(), vector3df(0.5f, 1, 0.5f), SColor(0x3C3C3C3C),
                           SColor(0x501E1E1E));
         },
         "id=8 given pos=0,0.5,-1 rot=0,0,0 scale=0.5,1,0.5 world culling=box",
         7500,
         {"billboard cull frames=4@0,0 rot=0,0.5,0 spin=0,0.5,0 dir=0,0,0 turn=0,0,0 rate=1-5 max=4 life=3000-7000 "
          "size=1x1-2x2 grow=2x2 colour=3C3C3C3C-501E1E1E aff=G:0,0.8,0"}},
        {"muzzle flash",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createMuzzleFlash(parent, vector3df(90, 0, 0), vector3df(1, 1, 1), 5.f);
         },
         "id=6 given pos=0,0,0 rot=90,0,0 scale=1,1,1 local culling=box",
         1500,
         {"trail both frames=1@0.75,1 rot=0,0,0 spin=0,0,0 dir=0,10,0 turn=40,0,40 rate=0-500 max=30 life=500-900 "
          "size=0.25x0.25-0.5x0.5 grow=0.1x0.1 colour=FFFFFF00-FFFFFF00 aff=C:00643200",
          "trail both frames=3@0,0.625 rot=0,0,0 spin=0,0,0 dir=0,6,0 turn=40,0,40 rate=0-500 max=10 life=400-600 "
          "size=0.25x1-0.25x1 grow=2x2 colour=FFFF3C32-FFFF3C32 aff=Q:80808032,00000000",
          "oriented both frames=1@0.75,0.5 rot=0,0,0 spin=0,0,0 dir=0,0,0 turn=0,0,0 rate=20-50 max=1 life=500-500 "
          "size=1.5x1.5-2.5x2.5 grow=5x5 colour=FFC86400-FFC88000 aff=C:00640A00",
          "billboard cull frames=4@0,0 rot=0,0,0 spin=1,0,0 dir=2,0,0 turn=0,180,0 rate=200-400 max=30 "
          "life=200-300 size=1x1-1.2x1.2 grow=2x2 colour=FFC8B400-FFC8B400 aff=Q:FF640000,00640000 G:0,10,0",
          kFlash + "rate=20-50 max=5 life=200-300 size=1x1-1x1 grow=3x3 colour=64F00000-C8FF0000 aff=",
          kFlash + "rate=20-50 max=5 life=200-300 size=0.8x0.8-0.9x0.9 grow=3x3 colour=FFF0C85A-FFFFFF64 aff=",
          kFlash + "rate=20-50 max=5 life=200-300 size=0.3x0.3-0.4x0.4 grow=2x2 colour=FFC8C8C8-FFFFFFFF aff="}},
        {"muzzle flash without ring growth",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createMuzzleFlash(parent, vector3df(90, 0, 0), vector3df(1, 1, 1), 0.f);
         },
         "id=6 given pos=0,0,0 rot=90,0,0 scale=1,1,1 local culling=box",
         1500,
         {"trail both frames=1@0.75,1 rot=0,0,0 spin=0,0,0 dir=0,10,0 turn=40,0,40 rate=0-500 max=30 life=500-900 "
          "size=0.25x0.25-0.5x0.5 grow=0.1x0.1 colour=FFFFFF00-FFFFFF00 aff=C:00643200",
          "trail both frames=3@0,0.625 rot=0,0,0 spin=0,0,0 dir=0,6,0 turn=40,0,40 rate=0-500 max=10 life=400-600 "
          "size=0.25x1-0.25x1 grow=2x2 colour=FFFF3C32-FFFF3C32 aff=Q:80808032,00000000",
          "billboard cull frames=4@0,0 rot=0,0,0 spin=1,0,0 dir=2,0,0 turn=0,180,0 rate=200-400 max=30 "
          "life=200-300 size=1x1-1.2x1.2 grow=2x2 colour=FFC8B400-FFC8B400 aff=Q:FF640000,00640000 G:0,10,0",
          kFlash + "rate=20-50 max=5 life=200-300 size=1x1-1x1 grow=3x3 colour=64F00000-C8FF0000 aff=",
          kFlash + "rate=20-50 max=5 life=200-300 size=0.8x0.8-0.9x0.9 grow=3x3 colour=FFF0C85A-FFFFFF64 aff=",
          kFlash + "rate=20-50 max=5 life=200-300 size=0.3x0.3-0.4x0.4 grow=2x2 colour=FFC8C8C8-FFFFFFFF aff="}},
        {"secondary muzzle flash",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createSecondaryMuzzleFlash(parent, vector3df(0, 0, 90), vector3df(0.5f, 0.5f, 0.5f));
         },
         "id=6 given pos=0,0,0 rot=0,0,90 scale=0.5,0.5,0.5 local culling=box",
         0,
         {"billboard cull frames=4@0,0 rot=0,0,0 spin=1,0,0 dir=2,0,0 turn=0,180,0 rate=200-400 max=0 life=200-500 "
          "size=0.075x0.075-0.1x0.1 grow=0.05x0.05 colour=96C8B400-FFC8B400 aff=Q:FF640000,00640000 G:0,0,10",
          kFlash + "rate=20-50 max=0 life=200-300 size=0.068x0.068-0.08x0.08 grow=1.5x1.5 colour=64F00000-C8FF0000 "
                   "aff=",
          kFlash + "rate=20-50 max=0 life=200-300 size=0.06x0.06-0.076x0.076 grow=1.5x1.5 colour=FFF0C85A-FFFFFF64 "
                   "aff=",
          kFlash + "rate=20-50 max=0 life=200-300 size=0.028x0.028-0.036x0.036 grow=1x1 colour=FFC8C8C8-FFFFFFFF "
                   "aff="}},
        {"projectile trail",
         [](ParticleManager& m, irr::scene::ISceneNode* parent) {
             m.createProjectileTrail(parent, vector3df(0, 0, -0.5f));
         },
         "id=6 given pos=0,0,-0.5 rot=0,0,0 scale=1,1,1 world culling=off",
         8000,
         {"trail both frames=4@0,0 rot=0,90,0 spin=0.3,0.6,0.3 dir=0,0,0 turn=0,0,0 rate=150-150 max=600 "
          "life=3000-4000 size=0.05x0.05-0.15x0.15 grow=0.5x0.5 colour=C8646464-FF8C6E64 aff=G:0,0.02,0 "
          "Q:00646464,00646464"}},
        {"bullet impact",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createBulletImpact(vector3df(7, 1, 7), vector3df(2, 3, 4), SColor(0xFF804020));
         },
         "id=6 root pos=7,1,7 rot=0,0,0 scale=1,1,1 world culling=box",
         500,
         {"billboard cull frames=4@0,0 rot=4,0,0 spin=4,0,0 dir=2,2,2 turn=180,0,180 rate=5-5 max=10 life=300-500 "
          "size=0.25x0.25-0.45x0.45 grow=2x2 colour=3732282D-5532282D aff=Q:FF804020,FF804020 G:0,10,0",
          "billboard cull frames=5@0.5,0.5 rot=0,0,0 spin=1,0,0 dir=0,6,0 turn=45,0,45 rate=0-1 max=1 life=300-500 "
          "size=0.1x0.1-0.16x0.16 grow=0x0 colour=FFFF6400-FFFF6400 aff=Q:FF323232,FF323232 G:0,-15,0"}},
        {"water splash",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createWaterSplash(vector3df(0, 3, 0), vector3df(), vector3df(1, 2, 1), false);
         },
         "id=6 root pos=0,3,0 rot=0,0,0 scale=1,2,1 world culling=box",
         2000,
         {"oriented both frames=1@0.75,0.5 rot=0,0,0 spin=0,0,0 dir=0,0,0 turn=0,0,0 rate=20-50 max=1 life=500-500 "
          "size=2.5x2.5-3x3 grow=15x15 colour=FFFFFFFF-64EBFAF5 aff=C:00FFFFFF",
          "billboard cull frames=1@0.5,0.75 rot=0,0,0 spin=3,0,3 dir=0,4,0 turn=90,0,90 rate=10-20 max=15 "
          "life=600-800 size=1.5x1.5-3x3 grow=2x2 colour=C8C8F0EB-8CFFFFFF aff=G:0,-10,0 C:00FFFFFF",
          "trail cull frames=3@0,0.625 rot=0,0,0 spin=0,0,0 dir=0,5,0 turn=90,0,90 rate=0-500 max=10 life=400-600 "
          "size=0.25x1-0.25x1 grow=2x2 colour=FFFFFFFF-C8FFFFFF aff=Q:64FFFFFF,00FFFFFF",
          "billboard cull frames=4@0,0 rot=0,0,0 spin=0,0,0 dir=0,15,0 turn=0,0,0 rate=200-400 max=50 "
          "life=1000-1200 size=1x1.5-2x4 grow=2x2 colour=C8FFFFFF-8CE1F5EB aff=Q:96FFFFFF,00FFFFFF G:0,-50,0"}},
        {"small water splash",
         [](ParticleManager& m, irr::scene::ISceneNode*) {
             m.createWaterSplash(vector3df(0, 3, 0), vector3df(), vector3df(1, 2, 1), true);
         },
         "id=6 root pos=0,3,0 rot=0,0,0 scale=1,2,1 world culling=box",
         2000,
         {"oriented both frames=1@0.75,0.5 rot=0,0,0 spin=0,0,0 dir=0,0,0 turn=0,0,0 rate=20-50 max=1 life=500-500 "
          "size=2.5x2.5-3x3 grow=15x15 colour=FFFFFFFF-64EBFAF5 aff=C:00FFFFFF",
          "billboard cull frames=1@0.5,0.75 rot=0,0,0 spin=3,0,3 dir=0,4,0 turn=90,0,90 rate=10-20 max=15 "
          "life=600-800 size=1.5x1.5-3x3 grow=2x2 colour=C8C8F0EB-8CFFFFFF aff=G:0,-10,0 C:00FFFFFF"}},
    };
    return cases;
}

class ParticlePresetTest : public ViewFixture
{
protected:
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

    // Whether the node's delete animator ends exactly `ms` after it was made (0: none).
    static void expectRemovalAfter(CParticleSystem* node, irr::u32 createdMs, irr::u32 ms)
    {
        const irr::core::list<irr::scene::ISceneNodeAnimator*>& animators = node->getAnimators();
        if (ms == 0)
        {
            EXPECT_TRUE(animators.empty());
            return;
        }
        ASSERT_EQ(animators.size(), 1u);
        irr::scene::ISceneNodeAnimator* removal = *animators.begin();
        EXPECT_EQ(removal->getType(), irr::scene::ESNAT_DELETION);
        removal->animateNode(node, createdMs + ms);
        EXPECT_FALSE(removal->hasFinished());
        removal->animateNode(node, createdMs + ms + 1);
        EXPECT_TRUE(removal->hasFinished());
    }

    ParticleManager& presets() const { return *view->getMatchEffects().getParticleManager(); }
};

TEST_F(ParticlePresetTest, EveryPresetBuildsItsRecipe)
{
    irr::scene::ISceneNode* parent = smgr->addEmptySceneNode(nullptr, 42);
    irr::video::ITexture* atlas = driver->getTexture(ParticleManager::kAtlasPath);
    ASSERT_NE(atlas, nullptr) << "the generated atlas";
    for (const PresetCase& c : presetCases())
    {
        SCOPED_TRACE(c.name);
        const irr::u32 now = device->getTimer()->getTime();
        CParticleSystem* node = added([&] { c.create(presets(), parent); });
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(describeNode(*node, parent), c.node);
        EXPECT_EQ(node->getAbsolutePosition(), node->getAbsoluteTransformation().getTranslation());
        expectRemovalAfter(node, now, c.removalMs);
        ASSERT_EQ(node->getDrawerCount(), c.drawers.size());
        ASSERT_EQ(node->getMaterialCount(), c.drawers.size());
        for (irr::u32 i = 0; i < node->getDrawerCount(); ++i)
        {
            SCOPED_TRACE("drawer " + std::to_string(i + 1));
            EXPECT_EQ(describe(*static_cast<CParticleDrawer*>(node->getDrawer(i))), c.drawers[i]);
            const irr::video::SMaterial& material = node->getMaterial(i);
            EXPECT_EQ(material.MaterialType, irr::video::EMT_ONETEXTURE_BLEND);
            EXPECT_EQ(material.getTexture(0), atlas);
            EXPECT_FALSE(material.Lighting);
            EXPECT_FALSE(material.ZWriteEnable);
            EXPECT_EQ(irr::core::IR(material.MaterialTypeParam), 0x3167u);
        }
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
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{1, 0, 1}, 2.f, "G:7.07107,0,7.07107"},
        {{0, 0, 0}, 2.f, "G:0,0,0"},
        {{1, 0, 0}, 0.f, ""},
        {{1, 0, 0}, -1.f, ""},
        {{1, 0, 0}, nan, ""},
        {{nan, 0, 0}, 1.f, "G:0,0,0"},
    };
    view->getMatchEffects().setPresetsMap(&map);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(vec(c.direction) + " strength " + std::to_string(c.strength));
        map.setWindDirection(c.direction);
        map.setWindStrength(c.strength);
        LogCapture log;
        CParticleSystem* dust =
            added([&] { presets().createDust(vector3df(), vector3df(), vector3df(1, 1, 1), SColor(0), SColor(0)); });
        CParticleSystem* smoke = added([&] {
            presets().createSmoke(nullptr, vector3df(), vector3df(), vector3df(1, 1, 1), SColor(0), SColor(0));
        });
        const std::string suffix = c.wind.empty() ? "" : " " + c.wind;
        EXPECT_EQ(describeAffectors(*static_cast<CParticleDrawer*>(dust->getDrawer(0))), "aff=G:0,1,-2" + suffix);
        EXPECT_EQ(describeAffectors(*static_cast<CParticleDrawer*>(smoke->getDrawer(0))), "aff=G:0,0.8,0" + suffix);
        EXPECT_EQ(log.text().find("not a number") != std::string::npos,
                  std::isnan(c.strength) || std::isnan(c.direction.X));
    }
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
    ASSERT_GT(before.size(), 50u);
    view->getMatchEffects().freezeParticleSystems();
    for (int i = 0; i < 10; ++i)
        drawFrame(t += 20);
    EXPECT_EQ(snapshot(), before) << "nothing made, aged, moved or killed while frozen";
    for (CParticleSystem* node : particleNodes())
        EXPECT_TRUE(node->isFrozen());
}
} // namespace
