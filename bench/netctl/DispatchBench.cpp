// Cost per received packet on the main thread: from the packets posted to the main service
// (as a link posts them: one delivery carries every packet that arrived before it runs) to
// their handlers' return and the packets freed, for the traffic of a full match: 16 players
// whose tanks move, aim and report their state.

#include "app/Controller.h"
#include "core/Config.h"
#include "core/Logger.h"
#include "match/MatchHost.h"
#include "network/Connection.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "network/PacketTypes.h"
#include "world/Tank.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <boost/asio/post.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
constexpr uint32_t kPlayers = 16;

template <typename Message>
Packet packetOf(const Message& message)
{
    Packet packet{};
    std::memcpy(&packet, &message, sizeof(message));
    return packet;
}

// A bare header: a type the handlers look at no further than its size, or one they drop.
Packet headerPacket(uint16_t type, uint16_t size)
{
    Packet packet{};
    packet.type = type;
    packet.size = size;
    return packet;
}

Packet tankState(uint32_t id, int tick)
{
    TankStateMessage state{};
    state.header = {sizeof(state), PACKET_TANK_STATE};
    state.playerId = id;
    state.ping = 40;
    state.armorHitPoints = 100;
    state.position = {float(id) * 10.f, 0.f, float(tick)};
    state.leftDrive = 1.f;
    state.rightDrive = 1.f;
    state.platformRotation = {0.f, float(tick), 0.f};
    state.turretRotation = {0.f, float(tick) * 3.f, 0.f};
    return packetOf(state);
}

Packet tankMove(uint32_t id, int tick)
{
    TankMoveMessage move{};
    move.header = {sizeof(move), PACKET_TANK_MOVE};
    move.playerId = id;
    move.position = {float(id) * 10.f, 0.f, float(tick)};
    move.leftDrive = 1.f;
    move.rightDrive = tick % 2 ? 1.f : 0.5f;
    return packetOf(move);
}

Packet tankAim(uint32_t id, int step)
{
    TankAimMessage aim{};
    aim.header = {sizeof(aim), PACKET_TANK_AIM};
    aim.playerId = id;
    aim.turretRotation = {0.f, float(step), 0.f};
    aim.barrelRotation = {-2.f, 0.f, 0.f};
    return packetOf(aim);
}

// One second of a 16-player match as one client receives it: every player's state report
// and drive change at 10 Hz, aim updates at about 60 Hz, and a few chat lines (a type
// without its handler yet). Every tank, player and value is real, so the player, tank and
// state handlers do their whole work.
std::vector<Packet> matchSecond()
{
    std::vector<Packet> mix;
    for (int tick = 0; tick < 10; ++tick)
    {
        for (uint32_t player = 1; player <= kPlayers; ++player)
        {
            mix.push_back(tankState(player, tick));
            mix.push_back(tankMove(player, tick));
            for (int aim = 0; aim < 6; ++aim)
                mix.push_back(tankAim(player, tick * 6 + aim));
        }
        if (tick % 3 == 0)
            mix.push_back(headerPacket(PACKET_CHAT, 264));
    }
    return mix;
}

// Packets a link hands over in one delivery: about a frame's worth of a full match.
constexpr size_t kBatch = 32;

class DispatchSetup
{
public:
    DispatchSetup()
    {
        // The log of unknown types goes nowhere, as a release build's console would cost.
        sink = std::fopen("/dev/null", "w");
        Logger::getInstance().setOutput(sink);
        // The tank models are read from the run folder, where the media generator writes them.
        std::filesystem::current_path(BRAKMOR_RUN_DIR);
        settings = std::filesystem::temp_directory_path() / ("netctl-bench-" + std::to_string(getpid()) + ".ini");
        Config::setFileName(settings.c_str());
        Networking::reset();
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_ERROR;
        device = irr::createDeviceEx(parameters);
        world = std::make_unique<World>(device);
        controller = std::make_unique<Controller>();
        controller->getNetworkController()->setWorld(world.get());
        controller->getMatchHost().setWorld(world.get());
        controller->getMatchHost().startMatchWithoutMap();
        // The current game link, kept by the controller as if it had connected.
        link.reset(new Connection(Networking::getInstance()->getIOServicePool()));
        controller->getNetworkController()->adoptLink(link, NetworkController::LinkKind::Game);
        addPlayersWithTanks();
    }
    ~DispatchSetup()
    {
        link.reset();
        controller.reset();
        world.reset();
        Config::destroyInstance();
        std::filesystem::remove(settings);
        device->drop();
        Logger::getInstance().setOutput(stdout);
        std::fclose(sink);
    }

    void run(benchmark::State& state, const std::vector<Packet>& mix)
    {
        NetworkController* network = controller->getNetworkController();
        boost::asio::io_service& mainService = Networking::getInstance()->getMainService();
        std::vector<std::vector<std::unique_ptr<Packet>>> batches((mix.size() + kBatch - 1) / kBatch);
        for (auto _ : state)
        {
            state.PauseTiming();
            for (size_t i = 0; i < mix.size(); ++i)
                batches[i / kBatch].push_back(std::make_unique<Packet>(mix[i]));
            state.ResumeTiming();
            for (auto& batch : batches)
            {
                std::vector<std::unique_ptr<Packet>>* delivery = &batch;
                boost::asio::post(mainService, [network, this, delivery] {
                    for (std::unique_ptr<Packet>& packet : *delivery)
                        network->onPacket(link, std::move(packet));
                    delivery->clear();
                });
            }
            controller->pollNetwork();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mix.size()));
        // Seconds per packet (shown in ns): the inverse of the packet rate.
        state.counters["per_packet"] = benchmark::Counter(static_cast<double>(state.iterations() * mix.size()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

private:
    // The match's players, each with a tank from the catalogue, through their own messages.
    void addPlayersWithTanks()
    {
        NetworkController* network = controller->getNetworkController();
        for (uint32_t id = 1; id <= kPlayers; ++id)
        {
            PlayerIdentityMessage join{};
            join.header = {sizeof(join), PACKET_PLAYER_JOIN};
            join.playerId = id;
            std::snprintf(join.name, sizeof(join.name), "Player %u", id);
            network->onPacket(link, std::make_unique<Packet>(packetOf(join)));
            SetTankMessage tank{};
            tank.header = {sizeof(tank), PACKET_SET_TANK};
            tank.playerId = id;
            tank.parts.platform = id % 3;
            tank.parts.turret = id % 3;
            tank.parts.primaryWeapon = id % 3;
            tank.parts.secondaryWeapon = 3;
            tank.alive = 1;
            network->onPacket(link, std::make_unique<Packet>(packetOf(tank)));
        }
        size_t withTank = 0;
        for (const Player* player : world->getPlayers())
            withTank += player->getTank() != nullptr;
        if (withTank != kPlayers)
            std::fprintf(stderr, "only %zu of %u players got a tank: is the media tree in %s?\n", withTank, kPlayers,
                         BRAKMOR_RUN_DIR);
    }

    std::FILE* sink = nullptr;
    std::filesystem::path settings;
    irr::IrrlichtDevice* device = nullptr;
    std::unique_ptr<World> world;
    std::unique_ptr<Controller> controller;
    ConnectionPtr link;
};

void BM_DispatchMatchMix(benchmark::State& state)
{
    DispatchSetup setup;
    setup.run(state, matchSecond());
}
BENCHMARK(BM_DispatchMatchMix)->Unit(benchmark::kMicrosecond);

// A type with a handler: the server's status on the game link (names the server).
void BM_DispatchServerStatus(benchmark::State& state)
{
    DispatchSetup setup;
    setup.run(state, std::vector<Packet>(1000, headerPacket(PACKET_SERVER_STATUS, 216)));
}
BENCHMARK(BM_DispatchServerStatus)->Unit(benchmark::kMicrosecond);

// A handled type of the wrong size: rejected by the size check.
void BM_DispatchWrongSize(benchmark::State& state)
{
    DispatchSetup setup;
    setup.run(state, std::vector<Packet>(1000, headerPacket(PACKET_SERVER_STATUS, 215)));
}
BENCHMARK(BM_DispatchWrongSize)->Unit(benchmark::kMicrosecond);

// A server flooding the link with a type the client does not know (a client-to-server
// type): logged once, counted after that.
void BM_DispatchUnknownFlood(benchmark::State& state)
{
    DispatchSetup setup;
    setup.run(state, std::vector<Packet>(1000, headerPacket(PACKET_REGISTER, 304)));
}
BENCHMARK(BM_DispatchUnknownFlood)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
