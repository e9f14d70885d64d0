/*
 * Checks how TankBuilder::createPlayerNameNode hangs a billboard name tag on a player's tank
 * platform: its parent, its height, a width taken from the font's pixel aspect of the name, and a
 * colour from the player's team or a dark red default. The fixture builds one player with a tank
 * per test and releases it in TearDown before the base fixture tears down. The last test covers a
 * player without a tank and a build run inside a TempDir, where no tag is made and the font
 * failure is logged.
 */
#include "TankFixture.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "world/Player.h"
#include "world/TankBuilder.h"
#include "world/Team.h"

namespace
{

using irr::core::vector3df;

class NameLabelTest : public TankFixture
{
protected:
    void TearDown() override
    {
        // Released before TankFixture::TearDown clears the scene manager and resets the physics
        // world, so the tank is destroyed while both still exist.
        player.reset();
        TankFixture::TearDown();
    }

    // A remote player named "Gunner" with a built tank.
    Player& playerWithTank()
    {
        // Replaces any earlier player; indices(1, 1, 1) takes the fixture's defaults for secondary
        // weapon, kit and camouflage.
        player = std::make_unique<Player>();
        player->setName("Gunner");
        player->setTank(buildTank(indices(1, 1, 1)));
        return *player;
    }

    std::unique_ptr<Player> player;
};

TEST_F(NameLabelTest, APlayerWithoutTeamGetsADarkRedLabelOneUnitHighAboveThePlatform)
{
    Player& gunner = playerWithTank();
    TankBuilder::createPlayerNameNode(gunner);
    irr::scene::IBillboardTextSceneNode* label = gunner.getNameTag();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), gunner.getTank()->getPlatform()->getNode());
    // The tag is a child of the platform node, so this position is relative to the platform.
    EXPECT_EQ(label->getPosition(), vector3df(0.f, 5.f, 0.f));
    EXPECT_FLOAT_EQ(label->getSize().Height, 1.f);

    irr::gui::IGUIFont* font = device->getGUIEnvironment()->getFont("./media/fonts/player_name.xml");
    ASSERT_NE(font, nullptr);
    const irr::core::dimension2du pixels = font->getDimension(L"Gunner");
    // With a height of 1, the width is the name's pixel aspect: a name measuring 60 x 12 pixels
    // gives a width of 5.
    EXPECT_FLOAT_EQ(label->getSize().Width, float(pixels.Width) / float(pixels.Height));
    EXPECT_GT(label->getSize().Width, 1.f) << "a name is wider than high";

    irr::video::SColor top, bottom;
    label->getColor(top, bottom);
    // Without a team the tag is opaque red 180 with no green or blue, the same at top and bottom.
    EXPECT_EQ(top, irr::video::SColor(255, 180, 0, 0));
    EXPECT_EQ(bottom, irr::video::SColor(255, 180, 0, 0));
}

TEST_F(NameLabelTest, ATeamPlayersLabelHasTheTeamsColour)
{
    Player& gunner = playerWithTank();
    Team blue;
    blue.setColor(irr::video::SColor(0xFF0000FF));
    // The player joins the team before the tag is created, so the tag's colour comes from the
    // team.
    blue.addPlayer(&gunner);
    TankBuilder::createPlayerNameNode(gunner);
    ASSERT_NE(gunner.getNameTag(), nullptr);
    irr::video::SColor top, bottom;
    gunner.getNameTag()->getColor(top, bottom);
    EXPECT_EQ(top, irr::video::SColor(0xFF0000FF));
    EXPECT_EQ(bottom, irr::video::SColor(0xFF0000FF));
    // Undoes the membership before blue goes out of scope at the end of the test, while the player
    // lives on until TearDown.
    blue.removePlayer(&gunner);
}

TEST_F(NameLabelTest, WithoutFontOrTankThereIsNoLabel)
{
    LogCapture log;
    // A default Player has no tank, so no tag is made for it.
    Player spectator;
    TankBuilder::createPlayerNameNode(spectator);
    EXPECT_EQ(spectator.getNameTag(), nullptr);

    Player& gunner = playerWithTank();
    {
        // Only the build inside this scope runs while the TempDir exists; the log must then name
        // the relative font path that failed.
        TempDir elsewhere; // no media here
        TankBuilder::createPlayerNameNode(gunner);
    }
    EXPECT_EQ(gunner.getNameTag(), nullptr);
    EXPECT_TRUE(log.contains("./media/fonts/player_name.xml could not be loaded"));
}

} // namespace
