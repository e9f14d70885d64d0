// Night vision: every tank turns flat green or pale (own side or not), the map's sun and
// ambient light give way, and switching it off brings back the catalogue's textures.
#include "ViewFixture.h"

#include "core/DefaultSettings.h"
#include "core/IrrIni.h"
#include "view/Lighting.h"
#include "view/MatchEffects.h"
#include "world/Barrel.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"

#include <irrlicht.h>

namespace
{
using irr::video::SColor;
using irr::video::SColorf;

// Exact float comparison, so the colours the code sets must match these literals to the last bit.
void expectAmbient(irr::scene::ISceneManager* scene, const SColorf& expected)
{
    const SColorf actual = scene->getAmbientLight();
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Both colours are compared exactly with the diffuse and emissive colour of every material on
// every part.
const SColor kOwnSide(0xC800FF00);
const SColor kOtherSide(0xFFC8FFC8);

class NightVisionTest : public ViewFixture
{
protected:
    // Post-processing starts off because the sun and ambient changes are only expected then; one
    // test turns it on to see the lights left alone.
    void SetUp() override
    {
        ViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        usePostProcessing(false);
        // Named "light1" with radius 600; night vision is expected to drop the radius to 0, and
        // switching it off to bring 600 back.
        sunLight =
            smgr->addLightSceneNode(nullptr, irr::core::vector3df(0.f, 500.f, 0.f), SColorf(1.f, 1.f, 1.f), 600.f);
        sunLight->setName("light1");
        smgr->setAmbientLight(SColorf(0.3f, 0.3f, 0.35f, 1.f));
        view->addWeatherEffect(); // keeps the map's sun radius and ambient light

        // Local and mate share red, enemy is alone on blue, and loner has no team, so only the
        // first two count as own side.
        red = world->addTeam(std::make_unique<Team>());
        red->setId(1);
        blue = world->addTeam(std::make_unique<Team>());
        blue->setId(2);
        world->addLocalPlayer();
        local = world->getLocalPlayer();
        local->setTank(buildTank(indices(0, 1, 2, 0, 4)));
        mate = addPlayerWithTank(2, indices(1, 0, 1, 3, 2));
        enemy = addPlayerWithTank(3, indices(2, 2, 0, 1, 7));
        loner = addPlayerWithTank(4, indices(0, 0, 0, 2, 1));
        red->addPlayer(local);
        red->addPlayer(mate);
        blue->addPlayer(enemy);
    }

    // Builds a fresh default settings document with only postprocess_effects changed and hands it
    // to the view. Each call replaces the video settings as a whole.
    void usePostProcessing(bool on)
    {
        EngineRef<irr::io::IrrIni> settings = createDefaultSettingsDocument(DesktopMode{1280, 720, 24});
        settings->setValue("video", "postprocess_effects", on ? "true" : "false");
        view->loadVideoSettings(settings.get());
    }

    // The platform, armor, turret and barrel nodes, plus the secondary weapon node when the tank
    // has one with a node.
    static std::vector<irr::scene::ISceneNode*> partNodes(const Tank& tank)
    {
        std::vector<irr::scene::ISceneNode*> nodes = {tank.getPlatform()->getNode(), tank.getArmor()->getNode(),
                                                      tank.getTurret()->getNode(),
                                                      tank.getTurret()->getBarrel()->getNode()};
        if (tank.getSecondaryWeapon() && tank.getSecondaryWeapon()->getNode())
            nodes.push_back(tank.getSecondaryWeapon()->getNode());
        return nodes;
    }

    void expectFlat(const Player* player, SColor colour)
    {
        SCOPED_TRACE(player->getName().c_str());
        for (irr::scene::ISceneNode* node : partNodes(*player->getTank()))
        {
            ASSERT_NE(node, nullptr);
            // A part with no materials would let the inner loop pass without checking anything, so
            // at least one is required.
            ASSERT_GT(node->getMaterialCount(), 0u);
            for (irr::u32 j = 0; j < node->getMaterialCount(); ++j)
            {
                const irr::video::SMaterial& material = node->getMaterial(j);
                EXPECT_EQ(material.getTexture(0), nullptr);
                EXPECT_EQ(material.getTexture(1), nullptr);
                EXPECT_EQ(material.MaterialType, irr::video::EMT_SOLID);
                EXPECT_EQ(material.DiffuseColor, colour);
                EXPECT_EQ(material.EmissiveColor, colour);
            }
        }
    }

    // The driver returns its cached texture for a path it has already loaded, so the pointer
    // comparisons show the material holds the catalogue's texture.
    irr::video::ITexture* texture(const irr::core::stringc& path) { return driver->getTexture(path); }

    void expectTextured(irr::scene::ISceneNode* node, const irr::core::stringc& diffuse,
                        const irr::core::stringc& normalMap)
    {
        ASSERT_NE(node, nullptr);
        for (irr::u32 j = 0; j < node->getMaterialCount(); ++j)
        {
            const irr::video::SMaterial& material = node->getMaterial(j);
            EXPECT_EQ(material.getTexture(0), texture(diffuse)) << diffuse.c_str();
            EXPECT_EQ(material.getTexture(1), texture(normalMap)) << normalMap.c_str();
            EXPECT_EQ(material.MaterialType, view->getLighting().getBumpMaterial());
            EXPECT_EQ(material.DiffuseColor, SColor(0xFFFFFFFF));
            EXPECT_EQ(material.EmissiveColor, SColor(0x00000000));
        }
    }

    void expectRestored(const Player* player, bool withSecondary)
    {
        SCOPED_TRACE(player->getName().c_str());
        const Tank& tank = *player->getTank();
        // A camouflage of 9 or more is read as 0, so a stored 12 expects camouflage 0's textures.
        const irr::u32 camouflage = irr::u32(tank.getCamouflage()) < 9 ? irr::u32(tank.getCamouflage()) : 0;
        const irr::u32 armor = irr::u32(tank.getArmor()->getIndex());
        const irr::u32 turret = irr::u32(tank.getTurret()->getIndex());
        expectTextured(tank.getArmor()->getNode(), TankWorkshop::getCamouflageTexturePath(armor, camouflage),
                       TankWorkshop::getNormalMapPath(armor));
        expectTextured(tank.getTurret()->getNode(), TankWorkshop::getCamouflageTexturePath(turret, camouflage),
                       TankWorkshop::getNormalMapPath(turret));
        // The barrel is textured from the turret's index, not one of its own.
        expectTextured(tank.getTurret()->getBarrel()->getNode(),
                       TankWorkshop::getCamouflageTexturePath(turret, camouflage),
                       TankWorkshop::getNormalMapPath(turret));

        // Material 0 (tracks) is restored solid with no normal map, and material 1 (wheels) gets
        // its normal map and the bump material back.
        irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
        const irr::u32 set = irr::u32(tank.getPlatform()->getIndex());
        ASSERT_GE(platform->getMaterialCount(), 2u);
        EXPECT_EQ(platform->getMaterial(0).getTexture(0), texture(TankWorkshop::getTracksTexturePath(set)));
        EXPECT_EQ(platform->getMaterial(0).MaterialType, irr::video::EMT_SOLID);
        EXPECT_EQ(platform->getMaterial(1).getTexture(0), texture(TankWorkshop::getWheelsTexturePath(set)));
        EXPECT_EQ(platform->getMaterial(1).getTexture(1), texture(TankWorkshop::getWheelsNormalMapPath(set)));
        EXPECT_EQ(platform->getMaterial(1).MaterialType, view->getLighting().getBumpMaterial());

        irr::scene::ISceneNode* secondary = tank.getSecondaryWeapon() ? tank.getSecondaryWeapon()->getNode() : nullptr;
        // Fails, and stops this check, when whether the tank has a secondary node differs from
        // what the caller expects.
        ASSERT_EQ(secondary != nullptr, withSecondary);
        if (!withSecondary)
            return;
        const irr::u32 weapon = irr::u32(tank.getSecondaryWeapon()->getIndex());
        expectTextured(secondary, TankWorkshop::getSecondaryWeaponTexturePath(weapon),
                       TankWorkshop::getSecondaryWeaponNormalMapPath(weapon));
    }

    irr::scene::ILightSceneNode* sunLight = nullptr;
    Team* red = nullptr;
    Team* blue = nullptr;
    Player* local = nullptr;
    Player* mate = nullptr;
    Player* enemy = nullptr;
    Player* loner = nullptr;
};

TEST_F(NightVisionTest, OwnSideTurnsGreenOthersPaleAndTheSunGoesDark)
{
    view->setNightVision(true);
    EXPECT_TRUE(view->getLighting().getNightVision());
    expectFlat(local, kOwnSide);
    expectFlat(mate, kOwnSide);
    expectFlat(enemy, kOtherSide);
    expectFlat(loner, kOtherSide);
    EXPECT_FLOAT_EQ(sunLight->getRadius(), 0.f);
    // The ambient colour is replaced in full, alpha 0 included, while the sun's radius goes to 0.
    expectAmbient(smgr, SColorf(0.33f, 0.8f, 0.33f, 0.f));
}

TEST_F(NightVisionTest, WithoutATeamOnlyTheOwnTankIsGreen)
{
    // With local out of red, mate is the only red member, so mate is drawn as the other side.
    red->removePlayer(local);
    view->setNightVision(true);
    expectFlat(local, kOwnSide);
    expectFlat(mate, kOtherSide);
}

TEST_F(NightVisionTest, SwitchingOffRestoresTexturesNormalMapsSunAndAmbient)
{
    view->setNightVision(true);
    // A tank that joins while night vision is on comes back textured too.
    Player* late = addPlayerWithTank(5, indices(2, 1, 1, 0, 3));
    // The late tank is built after night vision was switched on and is not in a team. Re-running
    // fixBumpMaps must not give it textures back, so it is expected flat and pale.
    view->getLighting().fixBumpMaps(smgr);
    expectFlat(late, kOtherSide);
    view->setNightVision(false);
    EXPECT_FALSE(view->getLighting().getNightVision());
    expectRestored(local, true);
    expectRestored(mate, false); // no secondary weapon
    expectRestored(enemy, true);
    expectRestored(loner, true);
    expectRestored(late, true);
    // Radius and ambient return to the values from SetUp, not to the ones night vision set.
    EXPECT_FLOAT_EQ(sunLight->getRadius(), 600.f);
    expectAmbient(smgr, SColorf(0.3f, 0.3f, 0.35f, 1.f));
}

TEST_F(NightVisionTest, WithPostProcessingTheLightsAreLeftAlone)
{
    // With post-processing on, the tanks still turn flat, but the sun radius and ambient are left
    // as they were.
    usePostProcessing(true);
    view->setNightVision(true);
    expectFlat(local, kOwnSide);
    EXPECT_FLOAT_EQ(sunLight->getRadius(), 600.f);
    expectAmbient(smgr, SColorf(0.3f, 0.3f, 0.35f, 1.f));
}

TEST_F(NightVisionTest, SwitchStartsABlackFlashOnTheFader)
{
    view->setNightVision(true);
    irr::gui::IGUIInOutFader* fader = view->getFader();
    ASSERT_NE(fader, nullptr);
    // A fader that is not ready has a fade in progress, here expected to be black.
    EXPECT_FALSE(fader->isReady());
    EXPECT_EQ(fader->getColor(), SColor(0xFF000000));
}

TEST_F(NightVisionTest, SettingTheSameStateAgainLeavesARunningDamageFlash)
{
    irr::gui::IGUIInOutFader* fader = view->getFader();
    ASSERT_NE(fader, nullptr);
    // The first pass asks for off while already off; the second switches on first and then asks
    // for on again.
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on ? "on" : "off");
        if (on)
            view->setNightVision(true);
        // The flash waits for a running fade to end; the fader reads the engine's clock.
        fader->fadeIn(0);
        // The fader reads the engine clock, so moving it 10 ms past a zero-length fade makes the
        // fader ready before the damage flash starts.
        irr::ITimer* timer = device->getTimer();
        timer->setTime(timer->getTime() + 10);
        ASSERT_TRUE(fader->isReady());
        view->getMatchEffects().flashDamage();
        const SColor flash = fader->getColor();
        view->setNightVision(on);
        // Setting the state it already has must not start a new fade over the red damage flash.
        EXPECT_EQ(fader->getColor(), flash);
        EXPECT_EQ(fader->getColor().getRed(), 255u);
        EXPECT_EQ(fader->getColor().getGreen(), 0u);
    }
}

} // namespace
