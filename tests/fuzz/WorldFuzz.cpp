// Sequences of game server messages into a live match: the generated map proving_ground
// loaded on the null device, the own tank (7) and two remote players with tanks (8 on team
// Red, 9 on team Blue), and every message through the real dispatch, the match and the
// program's frame (the replay tests' harness, tests/replay/MatchReplay): the Controller's
// update with physics, the game input and the View's render with its effects and HUD.
//
// Input: records one after another, each a u16 message type (little endian; a number that
// names no message a server sends picks one of them by its remainder), a u8 whose
// remainder by 8 is one less than the 20 ms frames to play before it, then the body of that
// message's exact size (zero past the end of the input), handed to the dispatcher as a
// record of that size, as a link's framer cuts it. A map status without a digest gets
// the path and digest of the named map from the generated map index, as the replay streams
// do; map statuses after the second are left out. Before
// each input the match is set up as above again: the remote players leave, a new match
// starts on the map (loaded again only when an input changed it) and the players and tanks
// come back; after it, the frames of half a second more.
//
// Seeds: tests/fuzz/make_world_seeds.py turns the replay streams into records.
#include "../replay/MatchReplay.h"

#include "core/Logger.h"
#include "match/MatchHost.h"
#include "network/PacketTypes.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr size_t kRecordHeaderSize = 3; // type and frames
constexpr irr::u32 kMostFramesBefore = 8;
constexpr irr::u32 kSettleMs = 500;
// An input stays well within the runner's timeout: its messages arrive within 5 s of
// virtual time (later ones in the last frame), and it loads the map at most twice (each
// load takes a second or more).
constexpr irr::u32 kMostInputMs = 5000;
constexpr int kMostMapLoads = 2;

// The match every input starts from, as a server sets it up (times in ms from now).
const char* const kMapStatus = "0 MAP_STATUS server_name=Fuzz map_name=proving_ground max_players=16 time_limit=600 "
                               "respawn_delay=5 game_mode=1\n";
const char* const kPlayersAndTanks =
    "0 GAME_STATUS time_limit=600 elapsed=30 respawn_delay=5 game_mode=1\n"
    "0 PLAYER_IN_GAME name=Bot player_id=8\n"
    "0 SET_TANK player_id=8 armor=1 platform=1 turret=1 primary=1 secondary=3 kit=0 camouflage=2 team_id=1 alive=1\n"
    "0 TANK_RESPAWN player_id=8 position=244,11.5,100\n"
    "0 PLAYER_IN_GAME name=Other player_id=9\n"
    "0 SET_TANK player_id=9 armor=2 platform=2 turret=2 primary=2 secondary=1 kit=1 camouflage=1 team_id=2 alive=1\n"
    "0 TANK_RESPAWN player_id=9 position=268,11.5,100\n"
    "0 SET_TANK player_id=7 armor=2 platform=1 turret=2 primary=2 secondary=2 kit=3 camouflage=1 team_id=2 alive=1\n"
    "0 TANK_RESPAWN player_id=7 position=256,11.5,70\n";

// Every type a server sends, in ascending order.
std::vector<uint16_t> serverTypes()
{
    std::vector<uint16_t> types;
    for (uint32_t type = 0; type <= kHighestPacketType; ++type)
        if (packetSize(uint16_t(type), PacketDirection::FromServer) != 0)
            types.push_back(uint16_t(type));
    return types;
}

class WorldFuzzHarness : public MatchReplay
{
public:
    WorldFuzzHarness()
    {
        Logger::getInstance().setOutput(std::fopen("/dev/null", "w"));
        SetUp();
    }
    void TestBody() override {}
    void end() { TearDown(); }

    void run(const uint8_t* data, size_t size)
    {
        setUpMatch();
        std::vector<StreamMessage> messages = records(data, size);
        const irr::u32 endMs = (messages.empty() ? now() : messages.back().atMs) + kSettleMs;
        load(std::move(messages));
        playUntil(endMs);
    }

private:
    // The remote players leave through the dispatch (taking their shells and mines), the own
    // tank goes, and a new match on the map gets the players and tanks of every input.
    void setUpMatch()
    {
        std::string text;
        for (const Player* player : world->getPlayers())
            if (player != world->getLocalPlayer())
                text += "0 PLAYER_LEAVE player_id=" + std::to_string(uint32_t(player->getId())) + "\n"; // as sent
        const Map* map = world->getMap();
        if (!map || map->getName() != "proving_ground")
            text += kMapStatus;
        playText(text);
        world->getLocalPlayer()->deleteTank();
        world->getLocalPlayer()->removeWreck();
        controller->getMatchHost().startMatchWithoutMap();
        playText(kPlayersAndTanks);
    }

    // The messages of the text from now on, played until the last is delivered.
    void playText(const std::string& text)
    {
        std::vector<StreamMessage> messages = ServerStream::parse(text, MessageCatalogue::generated()).messages();
        for (StreamMessage& message : messages)
            message.atMs += now() + kFrameMs;
        const irr::u32 endMs = messages.empty() ? now() : messages.back().atMs;
        load(std::move(messages));
        playUntil(endMs);
    }

    std::vector<StreamMessage> records(const uint8_t* data, size_t size) const
    {
        static const std::vector<uint16_t> types = serverTypes();
        std::vector<StreamMessage> messages;
        const irr::u32 lastMs = now() + kMostInputMs;
        irr::u32 atMs = now();
        int mapLoads = 0;
        while (size >= kRecordHeaderSize)
        {
            uint16_t type = uint16_t(data[0] | data[1] << 8);
            if (packetSize(type, PacketDirection::FromServer) == 0)
                type = types[type % types.size()];
            atMs = std::min(lastMs, atMs + kFrameMs * (1 + data[2] % kMostFramesBefore));
            data += kRecordHeaderSize;
            size -= kRecordHeaderSize;
            const size_t packetBytes = packetSize(type, PacketDirection::FromServer);
            const size_t body = std::min(size, packetBytes - kPacketHeaderSize);
            StreamMessage message{atMs, std::vector<uint8_t>(packetBytes), 0};
            const uint16_t header[2] = {uint16_t(packetBytes), type};
            std::memcpy(message.bytes.data(), header, sizeof(header));
            std::memcpy(message.bytes.data() + kPacketHeaderSize, data, body);
            if (type != PACKET_MAP_STATUS || ++mapLoads <= kMostMapLoads)
                messages.push_back(std::move(message));
            data += body;
            size -= body;
        }
        return messages;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WorldFuzzHarness* harness = nullptr; // lives until exit, with its device
    if (!harness)
    {
        harness = new WorldFuzzHarness;
        // Its sound device closes before OpenAL's own clean-up at exit, which otherwise may
        // still find the device's mixer thread running and abort.
        std::atexit([] { harness->end(); });
    }
    harness->run(data, size);
    return 0;
}
