// The match of the flow test (MatchFlowTest) replayed from streams/match.stream on virtual
// time, from the join to the next map: the map loaded answer, the other tanks hidden for
// their first 2 s, the players' lines in their teams' colours, the own tank's state
// reports, the end of the match with the table and the spectator circling the winner, and
// the next map's match without the last one's tanks and wrecks.
#include "MatchReplay.h"

#include "ui/hud/GameStats.h"
#include "ui/hud/HUD.h"
#include "view/CameraDirector.h"
#include "world/Map.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"

#include <gtest/gtest.h>

namespace
{
constexpr irr::s32 kBotId = 8;
constexpr irr::s32 kRivalId = 9;
// Where the stream's messages land, in ms from its start.
constexpr irr::u32 kBotsSetMs = 100;
constexpr irr::u32 kOwnTankMs = 5000;
constexpr irr::u32 kShowStatsMs = 10000;
constexpr irr::u32 kNextMapMs = 14000;
const irr::core::vector3df kSpawn(256.f, 11.5f, 70.f);

// The map loaded message as the client must send it: header, then the local id.
const std::vector<uint8_t> kMapLoaded = {8, 0, 18, 0, MatchReplay::kLocalId, 0, 0, 0};
} // namespace

class MatchReplayTest : public MatchReplay
{
protected:
    void SetUp() override
    {
        MatchReplay::SetUp();
        load("match.stream");
    }

    bool shown(irr::s32 id) const
    {
        const Tank* tank = player(id)->getTank();
        return tank && tank->getPlatform()->getNode()->isVisible();
    }
};

// The start-up leaves the tank parts' reduced levels out; the match start builds them,
// before the first tank of the match asks for them.
TEST_F(MatchReplayTest, TheMapLoadBuildsTheTankPartsReducedLevelsBeforeTheFirstTank)
{
    irr::scene::IMeshCache* cache = smgr->getMeshCache();
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    std::vector<std::string> levels;
    for (irr::u32 set = 0; set < catalogue.getTurretCount(); ++set)
        for (const PartInfo* entry :
             {catalogue.getArmor(set), catalogue.getPlatform(set), catalogue.getTurret(set), catalogue.getBarrel(set)})
        {
            // The levels are named after the model's name in the cache (loading the model
            // itself reduces nothing).
            const irr::io::path name = cache->getMeshName(smgr->getMesh(entry->modelPath)).getPath();
            for (int level = 1; level <= 4; ++level)
                levels.push_back(std::string(name.c_str()) + "_LOD=" + std::to_string(level) +
                                 "_Distance=" + std::to_string(40 * (level + 1)));
        }
    // An empty catalogue would make every count below 0 and the test pass with nothing built.
    ASSERT_EQ(levels.size(), size_t(catalogue.getTurretCount()) * 4 * 4);
    ASSERT_FALSE(levels.empty()) << "the catalogue holds no parts";
    auto cached = [&] {
        size_t count = 0;
        for (const std::string& level : levels)
            count += cache->isMeshLoaded(level.c_str()) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(cached(), 0u);
    playUntil(kBotsSetMs - 40);
    ASSERT_NE(world->getMap(), nullptr);
    EXPECT_EQ(player(kBotId), nullptr) << "no tank of the match yet";
    EXPECT_EQ(cached(), levels.size());
}

TEST_F(MatchReplayTest, FromTheJoinToTheNextMap)
{
    playUntil(kBotsSetMs + 20);
    ASSERT_EQ(sent(18).size(), 1u);
    EXPECT_EQ(sent(18)[0].bytes, kMapLoaded);
    EXPECT_EQ(world->getMap()->getName(), "proving_ground");
    ASSERT_NE(player(kBotId), nullptr);
    ASSERT_NE(player(kBotId)->getTank(), nullptr);

    // The other tanks show at their first tank state 2 s (whole seconds of the wall clock)
    // after they were set.
    playUntil(kBotsSetMs + 1900);
    EXPECT_FALSE(shown(kBotId));
    EXPECT_FALSE(shown(kRivalId));
    playUntil(kBotsSetMs + 3200);
    EXPECT_TRUE(shown(kBotId));
    EXPECT_TRUE(shown(kRivalId));

    // The own tank: its state reports every 100 ms from the spawn, none before.
    EXPECT_TRUE(sent(100).empty());
    playUntil(kOwnTankMs + 1020);
    const std::vector<SentMessage> states = sent(100);
    EXPECT_GE(states.size(), 9u);
    EXPECT_LE(states.size(), 11u);
    for (const SentMessage& state : states)
    {
        EXPECT_EQ(state.bytes.size(), 76u);
        EXPECT_EQ(std::vector<uint8_t>(state.bytes.begin() + 4, state.bytes.begin() + 16), std::vector<uint8_t>(12, 0))
            << "id, ping and hit points are the server's to fill";
        EXPECT_NEAR(state.f32At(16), kSpawn.X, 1.0f);
        EXPECT_NEAR(state.f32At(24), kSpawn.Z, 1.0f);
    }

    // Six chat lines by the end of the match.
    playUntil(kShowStatsMs + 100);
    EXPECT_EQ(chatLines(), (Texts{"Bot joined team Red", "Rival joined team Blue", "Newcomer has entered the game",
                                  "Me joined team Blue", "Auto balance: Rival joined team Red",
                                  "Rival has left the game (Kicked)"}));
    // Names in their teams' colours; the leaver's name in the red it had.
    EXPECT_EQ(chatColours(), (Texts{"WR", "WB", "W", "WB", "WR", "RW"}));

    // The end of the match: the table, the winner first, and the camera circling it.
    EXPECT_TRUE(hud().isScoreTableVisible());
    const std::vector<GameStats::Row> rows = hud().getGameStats()->buildRows();
    Texts names;
    std::vector<irr::u32> colours;
    for (const GameStats::Row& row : rows)
    {
        names.push_back(narrow(row.cells[0]));
        colours.push_back(row.nameColour.color);
    }
    EXPECT_EQ(names, (Texts{"Bot", "Me [DEAD]", "Newcomer [SPECTATOR]"})) << "most kills first, no tank last";
    EXPECT_EQ(colours, (std::vector<irr::u32>{0xFFFF0000, 0xFF0000FF, 0xFFC8C8C8})) << "teams' colours, grey";
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(narrow(rows[0].cells[1]), "7");
    EXPECT_EQ(cameraMode(), kCameraSpectator);
    EXPECT_EQ(view->getCameraDirector().getFollowedPlayer(), player(kBotId));
    EXPECT_EQ(caption(), (Texts{"Following Bot", "7 kills", "2 deaths"}));
    EXPECT_NE(player(kLocalId)->getWreck(), nullptr) << "the own tank's wreck stays to the end";
    // Two seconds of the orbit: the camera moved, at the same distance from the winner.
    const irr::core::vector3df winner = player(kBotId)->getTank()->getPlatform()->getNode()->getAbsolutePosition();
    const irr::core::vector3df orbitStart = view->getCamera()->getPosition();
    playUntil(kShowStatsMs + 2100);
    const irr::core::vector3df orbitLater = view->getCamera()->getPosition();
    EXPECT_GT(orbitStart.getDistanceFrom(orbitLater), 2.f);
    EXPECT_NEAR(orbitStart.getDistanceFrom(winner), orbitLater.getDistanceFrom(winner), 0.5f);

    // The next map: a new match, loaded and announced again; the last one's tanks and
    // wrecks are gone.
    playUntil(kNextMapMs + 20);
    ASSERT_EQ(sent(18).size(), 2u);
    EXPECT_EQ(sent(18)[1].bytes, kMapLoaded);
    for (const Player* each : world->getPlayers())
    {
        EXPECT_EQ(each->getTank(), nullptr) << each->getName().c_str();
        EXPECT_EQ(each->getWreck(), nullptr) << each->getName().c_str();
    }
    EXPECT_EQ(nodesNamed("HUSK_ARMOR_7"), 0u);
    EXPECT_FALSE(hud().isScoreTableVisible());
    EXPECT_EQ(cameraMode(), kCameraFree);
    playUntil(kNextMapMs + 3500);
    EXPECT_TRUE(shown(kBotId));
}
