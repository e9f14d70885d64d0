// The fight of the flow test (FightFlowTest) replayed from the stream streams/fight.stream
// on virtual time: the own shell kills Bot, whose wreck smokes where it stood until it comes
// back; Bot kills the own tank, the kill camera runs for the respawn delay and the spectator
// follows Bot until the own tank is back; a chat line, a mine, a repair crate and a server
// line reach the HUD's feeds.
#include "MatchReplay.h"

#include "ui/hud/HUD.h"
#include "view/CameraDirector.h"
#include "world/Armor.h"
#include "world/LandMine.h"
#include "world/MatchEntities.h"
#include "world/Player.h"
#include "world/PlayerStats.h"
#include "world/Tank.h"
#include "world/Team.h"

#include <IGUIInOutFader.h>
#include <ITerrainSceneNode.h>
#include <gtest/gtest.h>

namespace
{
constexpr irr::s32 kBotId = 8;
constexpr irr::s32 kBlueTeam = 2;

// Where the stream's messages land, in ms from its start (the virtual clock starts on a
// whole second).
constexpr irr::u32 kOwnTankSetMs = 3000;
constexpr irr::u32 kOwnShellHitMs = 6000;
constexpr irr::u32 kBotBackMs = 8000;
constexpr irr::u32 kOwnTankKilledMs = 11300;
// The respawn delay is 5 s; the kill camera runs for it, but 4 s at most.
constexpr irr::u32 kKillCameraMs = 4000;
// A kill line stays 12 whole seconds of the calendar clock.
constexpr irr::u32 kKillLineMs = 12000;
constexpr irr::u32 kChatMs = 17500;
constexpr irr::u32 kOwnTankBackMs = 18000;
constexpr irr::u32 kMineMs = 19500;
constexpr irr::u32 kMineBlastMs = 21000;
constexpr irr::u32 kCrateMs = 22000;
constexpr irr::u32 kCrateTakenMs = 23500;
const irr::core::vector3df kMinePlace(256.f, 11.5f, 70.f);
const irr::core::vector3df kCratePlace(262.f, 11.5f, 82.f);
} // namespace

class FightReplayTest : public MatchReplay
{
protected:
    void SetUp() override
    {
        MatchReplay::SetUp();
        load("fight.stream");
    }

    bool alive(irr::s32 id) const
    {
        const Tank* tank = player(id)->getTank();
        return tank && tank->getArmor()->getHitPoints() > 0;
    }

    // The point of the map's terrain straight under (or over) the given one.
    irr::core::vector3df groundUnder(const irr::core::vector3df& point) const
    {
        irr::scene::ISceneNode* node = smgr->getSceneNodeFromName("terrain");
        if (!node || node->getType() != irr::scene::ESNT_TERRAIN)
            return point;
        return {point.X, static_cast<irr::scene::ITerrainSceneNode*>(node)->getHeight(point.X, point.Z), point.Z};
    }

    bool inScene(const irr::scene::ISceneNode* node) const
    {
        while (node && node != smgr->getRootSceneNode())
            node = node->getParent();
        return node != nullptr;
    }
};

// A new tank ignores its controls while the whole-second clock reads no more than one second
// past its set; what was held then is not acted on later either.
TEST_F(FightReplayTest, KeysHeldWhileANewTankIgnoresItsControlsMoveAndFireNothing)
{
    playUntil(kOwnTankSetMs + 100);
    ASSERT_TRUE(alive(kLocalId));
    keyDown('W');
    mouse(irr::EMIE_LMOUSE_PRESSED_DOWN);
    playUntil(kOwnTankSetMs + 600);
    mouse(irr::EMIE_LMOUSE_LEFT_UP);
    keyUp('W');
    playUntil(kOwnTankSetMs + 2500);
    EXPECT_TRUE(sent(51).empty());
    EXPECT_TRUE(sent(71).empty());

    // Past those seconds the same key drives.
    keyDown('W');
    playUntil(kOwnTankSetMs + 2600);
    EXPECT_EQ(sent(51).size(), 1u);
    keyUp('W');
}

TEST_F(FightReplayTest, TheOwnShellKillsBotWhoseWreckStaysUntilItComesBack)
{
    playUntil(kOwnShellHitMs - 100);
    ASSERT_TRUE(alive(kBotId));
    EXPECT_EQ(nodesNamed("HUSK_ARMOR_8"), 0u);

    playUntil(kOwnShellHitMs + 500);
    EXPECT_FALSE(alive(kBotId));
    EXPECT_EQ(player(kLocalId)->getStats()->getKills(), 1);
    EXPECT_EQ(player(kBotId)->getStats()->getDeaths(), 1);
    EXPECT_EQ(world->getTeam(kBlueTeam)->getScore(), 5) << "a kill raises the killer's team score by 5";
    // Each line ends with the weapon's picture.
    EXPECT_EQ(killFeed(), (Texts{"Me killed Bot[Image_placeholder]"}));
    EXPECT_EQ(killFeedColours(), (Texts{"BRW"})) << "the killer in Blue's blue, the victim in Red's red, the weapon";
    EXPECT_EQ(damageLines(),
              (Texts{"You did 100 damage to Bot[Image_placeholder]", "You killed Bot[Image_placeholder]"}));
    ASSERT_NE(player(kBotId)->getWreck(), nullptr);
    for (const char* husk : {"HUSK_ARMOR_8", "HUSK_TURRET_8", "HUSK_BARREL_8"})
        EXPECT_EQ(nodesNamed(husk), 1u) << husk;

    // Bot's respawn takes its wreck away.
    playUntil(kBotBackMs + 100);
    EXPECT_TRUE(alive(kBotId));
    EXPECT_EQ(player(kBotId)->getWreck(), nullptr);
    EXPECT_EQ(nodesNamed("HUSK_ARMOR_8"), 0u);
}

TEST_F(FightReplayTest, AfterTheOwnDeathTheKillCameraRunsThenTheSpectatorFollowsTheKillerUntilTheRespawn)
{
    playUntil(kOwnTankKilledMs - 100);
    ASSERT_EQ(cameraMode(), kCameraFirstPerson);

    playUntil(kOwnTankKilledMs + 200);
    EXPECT_FALSE(alive(kLocalId));
    EXPECT_NE(player(kLocalId)->getWreck(), nullptr);
    EXPECT_EQ(nodesNamed("HUSK_ARMOR_7"), 1u);
    EXPECT_EQ(player(kBotId)->getStats()->getKills(), 1);
    EXPECT_EQ(player(kLocalId)->getStats()->getDeaths(), 1);
    EXPECT_EQ(killFeed().back(), "Bot killed Me[Image_placeholder]");
    EXPECT_EQ(damageLines().back(), "Killed by Bot[Image_placeholder]");
    EXPECT_EQ(cameraMode(), kCameraNone);
    const std::vector<std::string> killAnimators = attachedAnimators();
    EXPECT_NE(std::find(killAnimators.begin(), killAnimators.end(), "kill"), killAnimators.end())
        << ::testing::PrintToString(killAnimators);
    // The hit flashes the screen red, fading to clear within 750 ms.
    EXPECT_FALSE(view->getFader()->isReady());
    EXPECT_EQ(view->getFader()->getColor(), irr::video::SColor(0x00FF0000));
    playUntil(kOwnTankKilledMs + 900);
    EXPECT_TRUE(view->getFader()->isReady());

    // Then the spectator takes over, following Bot.
    playUntil(kOwnTankKilledMs + kKillCameraMs - 200);
    EXPECT_EQ(cameraMode(), kCameraNone);
    playUntil(kOwnTankKilledMs + kKillCameraMs + 200);
    EXPECT_EQ(cameraMode(), kCameraSpectator);
    EXPECT_EQ(view->getCameraDirector().getFollowedPlayer(), player(kBotId));
    EXPECT_EQ(caption(), (Texts{"Following Bot", "1 kills", "1 deaths"}));

    // The own tank's respawn ends the spectator and the own wreck.
    playUntil(kOwnTankBackMs + 100);
    EXPECT_TRUE(alive(kLocalId));
    EXPECT_EQ(player(kLocalId)->getWreck(), nullptr);
    EXPECT_EQ(nodesNamed("HUSK_ARMOR_7"), 0u);
    EXPECT_EQ(cameraMode(), kCameraFirstPerson);
}

TEST_F(FightReplayTest, ChatMineCrateAndServerLinesReachTheSceneAndTheHudAndKillLinesAgeOnVirtualTime)
{
    playUntil(kChatMs + 100);
    EXPECT_EQ(chatLines(), (Texts{"Bot joined team Red", "Me joined team Blue", "Me: gg", "[TEAM] Me: blue team"}));
    // The own name in grey; the team line behind "[TEAM] " in the team's blue.
    EXPECT_EQ(chatColours(), (Texts{"WR", "WB", "W", "BW"}));

    // The mine lies on the ground under the platform's centre that the message gives.
    playUntil(kMineMs - 100);
    const irr::core::vector3df minePlace = groundUnder(kMinePlace);
    const irr::u32 beforeMine = meshNodesAt(minePlace);
    playUntil(kMineMs + 100);
    EXPECT_EQ(meshNodesAt(minePlace), beforeMine + 1) << "the mine";
    playUntil(kMineBlastMs + 100);
    EXPECT_EQ(meshNodesAt(minePlace), beforeMine) << "blown up";

    playUntil(kCrateMs + 100);
    EXPECT_EQ(meshNodesAt(kCratePlace), 1u) << "the crate";
    playUntil(kCrateTakenMs + 100);
    EXPECT_EQ(meshNodesAt(kCratePlace), 0u) << "taken";
    EXPECT_EQ(chatLines(), (Texts{"Bot joined team Red", "Me joined team Blue", "Me: gg", "[TEAM] Me: blue team",
                                  "[Power Up] Tank repaired", "[Server] Round two starts soon"}));
    // The tags of the power-up and the server lines in their own colours.
    EXPECT_EQ(chatColours(), (Texts{"WR", "WB", "W", "BW", "YW", "MW"}));
    EXPECT_EQ(killFeed(), (Texts{"Bot killed Me[Image_placeholder]"})) << "the older kill line aged out";
    playUntil(kOwnTankKilledMs + kKillLineMs + 1100);
    EXPECT_TRUE(killFeed().empty()) << ::testing::PrintToString(killFeed());
}

// The message gives the centre of the laying tank's platform, most of a hull's height above
// the ground. The mine lies on the terrain under it, a node of the scene that is drawn with
// its texture, about as wide as a tank's track and a little higher than the ground's bumps,
// until it goes off.
TEST_F(FightReplayTest, ALaidMineLiesInSightOnTheTerrainUnderThePlatformUntilItGoesOff)
{
    playUntil(kMineMs + 100);
    const LandMine* mine = world->getMatchEntities().getLandMine(1);
    ASSERT_NE(mine, nullptr);
    irr::scene::ISceneNode* node = mine->getNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(inScene(node));
    EXPECT_TRUE(node->isTrulyVisible());

    const irr::core::vector3df ground = groundUnder(kMinePlace);
    ASSERT_LT(ground.Y, kMinePlace.Y - 0.5f) << "the platform's centre stands above the ground";
    const irr::core::vector3df at = node->getAbsolutePosition();
    EXPECT_NEAR(at.X, kMinePlace.X, 0.01f);
    EXPECT_NEAR(at.Z, kMinePlace.Z, 0.01f);
    EXPECT_NEAR(at.Y, ground.Y, 0.05f) << "on the terrain, not at the platform's centre (" << kMinePlace.Y << ")";

    const irr::core::aabbox3df box = node->getTransformedBoundingBox();
    const irr::core::vector3df size = box.getExtent();
    for (const irr::f32 across : {size.X, size.Z})
    {
        EXPECT_GT(across, 0.6f);
        EXPECT_LT(across, 2.0f);
    }
    EXPECT_GT(size.Y, 0.1f);
    EXPECT_LT(size.Y, 0.6f);
    EXPECT_NEAR(box.MinEdge.Y, ground.Y, 0.05f) << "neither floating nor sunk into the ground";
    ASSERT_GT(node->getMaterialCount(), 0u);
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
    {
        EXPECT_NE(node->getMaterial(i).getTexture(0), nullptr) << i;
        EXPECT_FALSE(node->getMaterial(i).isTransparent()) << i;
    }

    // There until the blast.
    playUntil(kMineBlastMs - 100);
    EXPECT_EQ(world->getMatchEntities().getLandMine(1), mine);
    EXPECT_TRUE(node->isTrulyVisible());
    playUntil(kMineBlastMs + 100);
    EXPECT_EQ(world->getMatchEntities().getLandMine(1), nullptr);
}
