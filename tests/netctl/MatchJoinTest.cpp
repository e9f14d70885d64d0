// Joining a match on the peer's game role, without a window: the join, the map status and
// the loaded map's answer, a bot's tank that shows once it has been driving for 2 s, and a
// map that is not ours.

#include "MatchHarness.h"

#include "network/PacketTypes.h"
#include "support/PeerServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <sstream>

namespace
{
constexpr irr::s32 kBot = 12;
// The bot's states: one every 100 ms for 4 s after the tank was set, moving along +x by
// 0.25 per state from x = 1.
constexpr int kBotStates = 40;
constexpr float kBotStepX = 0.25f;

// The bot already in the match, its tank, and its states at 10 Hz: all the peer's answer
// to the client's map-loaded message.
std::string botScript()
{
    std::ostringstream script;
    script << R"({"on_packet": {"18": [)"
           << R"({"send": 11, "fields": {"name": "Bot", "player_id": 12, "kills": 2, "deaths": 1}},)"
           << R"({"send": 20, "fields": {"player_id": 12, "armor": 0, "platform": 0, "turret": 0, "primary": 0,)"
           << R"( "secondary": 3, "kit": 0, "camouflage": 0, "team_id": 0, "alive": 1}})";
    for (int i = 0; i < kBotStates; ++i)
        script << R"(, {"send": 100, "fields": {"player_id": 12, "ping": 20, "hit_points": 100, "position": [)"
               << 1.f + kBotStepX * i << R"(, 0, 0]}}, {"wait_ms": 100})";
    script << "]}}";
    return script.str();
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

uint32_t u32At(const RecordedPacket& packet, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, packet.bytes.data() + offset, sizeof(value));
    return value;
}

std::vector<uint16_t> typesOf(const std::vector<RecordedPacket>& packets)
{
    std::vector<uint16_t> types;
    for (const RecordedPacket& packet : packets)
        types.push_back(packet.type);
    return types;
}

class MatchJoinTest : public ::testing::Test
{
protected:
    void connect(const PeerServer& peer)
    {
        ServerListEntry entry;
        entry.id = -1;
        entry.host = "127.0.0.1";
        entry.port = static_cast<irr::u16>(peer.port());
        h.startNetwork();
        h.network->connectToGameServer(&entry);
    }

    irr::scene::ISceneNode* botPlatform()
    {
        Player* bot = h.player(kBot);
        Tank* tank = bot ? bot->getTank() : nullptr;
        return tank ? tank->getPlatform()->getNode() : nullptr;
    }

    MatchHarness h;
};
} // namespace

TEST_F(MatchJoinTest, TheClientJoinsLoadsTheAnnouncedMapAndAnswersWithItsId)
{
    PeerServer peer("game");
    connect(peer);
    ASSERT_TRUE(h.pollUntil([&] { return peer.packets().size() >= 2; }, 15000)) << "the join and the answer";

    const std::vector<RecordedPacket> packets = peer.packets();
    EXPECT_EQ(typesOf(packets), (std::vector<uint16_t>{PACKET_PLAYER_JOIN, PACKET_MAP_LOADED}));
    EXPECT_EQ(u32At(packets[1], 4), static_cast<uint32_t>(MatchHarness::kLocalId));
    EXPECT_EQ(packets[1].size, 8);
    ASSERT_NE(h.world->getMap(), nullptr);
    EXPECT_EQ(std::string(h.world->getMap()->getName().c_str()), mapIndexEntry("proving_ground").name);
    EXPECT_TRUE(h.world->isActive());
}

// Another player's tank is built hidden and shows at the first state more than 2 s after
// it was set; hidden or not, it goes where the states put it.
TEST_F(MatchJoinTest, ABotsTankShowsAtItsFirstStateAfterTwoSecondsAndFollowsTheStates)
{
    PeerServer peer("game", botScript());
    connect(peer);
    ASSERT_TRUE(h.pollUntil([&] { return botPlatform() != nullptr; }, 15000));
    const auto setAt = std::chrono::steady_clock::now();
    EXPECT_EQ(h.player(kBot)->getStats()->getKills(), 2);
    EXPECT_FALSE(botPlatform()->isVisible());

    ASSERT_TRUE(h.pollUntil([&] { return botPlatform()->getPosition().X > 1.f; }, 2000)) << "the states arrive";
    EXPECT_FALSE(botPlatform()->isVisible()) << "hidden at first, though moved";
    EXPECT_EQ(h.player(kBot)->getPing(), 20);

    ASSERT_TRUE(h.pollUntil([&] { return botPlatform()->isVisible(); }, 4000));
    const auto shownAfter = std::chrono::steady_clock::now() - setAt;
    EXPECT_GE(shownAfter, std::chrono::milliseconds(1900));
    const float shownX = botPlatform()->getPosition().X;
    ASSERT_TRUE(h.pollUntil([&] { return botPlatform()->getPosition().X >= shownX + 2 * kBotStepX; }, 2000))
        << "it keeps following the states";
    const float x = botPlatform()->getPosition().X;
    EXPECT_FLOAT_EQ(std::round((x - 1.f) / kBotStepX) * kBotStepX + 1.f, x) << "on a state's position";
    EXPECT_EQ(botPlatform()->getPosition().Z, 0.f);
}

// The server announces its digest in capitals: not the digest of our file. The player is
// told, the link closes at once, and the server hears no map-loaded message.
TEST_F(MatchJoinTest, AMapThatIsNotOursClosesTheLinkWithoutAnAnswer)
{
    const std::string digest = upper(mapIndexEntry("proving_ground").md5);
    PeerServer peer("game", R"({"map_status": {"map_md5": ")" + digest + R"("}})");
    connect(peer);
    ASSERT_TRUE(h.pollUntil([&] { return !h.ui.loginWindow.errorText.empty(); }, 5000));
    const auto refusedAt = std::chrono::steady_clock::now();
    EXPECT_EQ(h.ui.loginWindow.errorText, "Maps are not the same");
    EXPECT_TRUE(peer.waitForClosed(0, 1000));
    EXPECT_LT(std::chrono::steady_clock::now() - refusedAt, std::chrono::milliseconds(1000));
    EXPECT_EQ(typesOf(peer.packets()), (std::vector<uint16_t>{PACKET_PLAYER_JOIN}));
    EXPECT_EQ(h.world->getMap(), nullptr);
}
