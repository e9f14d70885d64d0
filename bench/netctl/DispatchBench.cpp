// Cost per received packet on the main thread: from the packets posted to the main service
// (as a link posts them: one delivery carries every packet that arrived before it runs) to
// their handlers' return and the packets freed, for the traffic of a full match.

#include "app/Controller.h"
#include "core/Globals.h"
#include "core/Logger.h"
#include "network/Connection.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "network/PacketTypes.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <boost/asio/post.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
std::unique_ptr<Packet> makePacket(uint16_t type, uint16_t size)
{
    auto packet = std::make_unique<Packet>();
    packet->type = type;
    packet->size = size;
    return packet;
}

// One second of a 16-player match as one client receives it: every player's state report
// and drive change at 10 Hz, aim updates at about 60 Hz, and a few chat lines.
std::vector<std::pair<uint16_t, uint16_t>> matchSecond()
{
    std::vector<std::pair<uint16_t, uint16_t>> mix;
    for (int tick = 0; tick < 10; ++tick)
    {
        for (int player = 0; player < 16; ++player)
        {
            mix.emplace_back(PACKET_TANK_STATE, 76);
            mix.emplace_back(PACKET_TANK_MOVE, 28);
            for (int aim = 0; aim < 6; ++aim)
                mix.emplace_back(PACKET_TANK_AIM, 32);
        }
        if (tick % 3 == 0)
            mix.emplace_back(PACKET_CHAT, 264);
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
        Networking::reset();
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_ERROR;
        device = irr::createDeviceEx(parameters);
        gDevice = device;
        gSceneManager = device->getSceneManager();
        world = std::make_unique<World>(device);
        controller = std::make_unique<Controller>();
        controller->getNetworkController()->setWorld(world.get());
        // The current game link, kept by the controller as if it had connected.
        link.reset(new Connection(Networking::getInstance()->getIOServicePool()));
        controller->getNetworkController()->adoptLink(link, NetworkController::LinkKind::Game);
    }
    ~DispatchSetup()
    {
        link.reset();
        controller.reset();
        world.reset();
        gDevice = nullptr;
        gSceneManager = nullptr;
        device->drop();
        Logger::getInstance().setOutput(stdout);
        std::fclose(sink);
    }

    void run(benchmark::State& state, const std::vector<std::pair<uint16_t, uint16_t>>& mix)
    {
        NetworkController* network = controller->getNetworkController();
        boost::asio::io_service& mainService = Networking::getInstance()->getMainService();
        std::vector<std::vector<std::unique_ptr<Packet>>> batches((mix.size() + kBatch - 1) / kBatch);
        for (auto _ : state)
        {
            state.PauseTiming();
            for (size_t i = 0; i < mix.size(); ++i)
                batches[i / kBatch].push_back(makePacket(mix[i].first, mix[i].second));
            state.ResumeTiming();
            for (auto& batch : batches)
            {
                std::vector<std::unique_ptr<Packet>>* delivery = &batch;
                boost::asio::post(mainService,
                                  [network, this, delivery]
                                  {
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
    std::FILE* sink = nullptr;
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
    setup.run(state, std::vector<std::pair<uint16_t, uint16_t>>(1000, {PACKET_SERVER_STATUS, 216}));
}
BENCHMARK(BM_DispatchServerStatus)->Unit(benchmark::kMicrosecond);

// A handled type of the wrong size: rejected by the size check.
void BM_DispatchWrongSize(benchmark::State& state)
{
    DispatchSetup setup;
    setup.run(state, std::vector<std::pair<uint16_t, uint16_t>>(1000, {PACKET_SERVER_STATUS, 215}));
}
BENCHMARK(BM_DispatchWrongSize)->Unit(benchmark::kMicrosecond);

// A server flooding the link with a type the client does not know (a client-to-server
// type): logged once, counted after that.
void BM_DispatchUnknownFlood(benchmark::State& state)
{
    DispatchSetup setup;
    setup.run(state, std::vector<std::pair<uint16_t, uint16_t>>(1000, {PACKET_REGISTER, 304}));
}
BENCHMARK(BM_DispatchUnknownFlood)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
