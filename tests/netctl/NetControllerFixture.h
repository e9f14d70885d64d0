#pragma once

#include "support/RecordingUserInterface.h"

#include "app/Controller.h"
#include "app/ObjectGraph.h"
#include "core/Config.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "network/PacketTypes.h"
#include "support/NullDeviceFixture.h"
#include "support/PeerServer.h"
#include "support/PollUntil.h"
#include "support/TempDir.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// A Controller with its NetworkController, a World on a null device, recording user
// interface objects and a settings file in a fresh folder. The test thread plays the
// main thread: it polls the main service as the frame loop does.
class NetControllerFixture : public ::testing::Test
{
protected:
    NetControllerFixture()
    {
        Config::setFileName("client.ini");
        Networking::reset();
        device = createNullDevice();
        world = std::make_unique<World>(device);
        controller = std::make_unique<Controller>();
        controller->setWorld(world.get());
        auto menu = std::make_unique<RecordingMenuController>(ui.journal);
        menuController = menu.get();
        controller->setMenuController(std::move(menu));
        network = controller->getNetworkController();
        ObjectGraph graph;
        graph.controller = controller.get();
        graph.world = world.get();
        graph.userInterface = &ui.seam();
        graph.wire();
    }

    ~NetControllerFixture() override
    {
        if (running)
            network->stop();
        controller.reset();
        world.reset();
        Config::destroyInstance();
        device->drop();
    }

    // The network threads without any connect (init would go to the authentication server).
    void startThreads()
    {
        Networking::getInstance()->getIOServicePool().run();
        running = true;
    }

    void initWithAuthServer()
    {
        running = true;
        network->init(world.get(), ui.seam());
    }

    void storeAccount(const std::string& userName, const std::string& digest)
    {
        writeWholeFile("client.ini", "[authentication]\r\nusername=" + userName + "\r\npassword=" + digest + "\r\n");
    }

    std::string storedValue(Setting key)
    {
        ScopedSettings settings;
        const char* value = getValue(*settings, key);
        return value ? value : "";
    }

    // Polls the main service until the condition holds; false after about five seconds.
    bool pollUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return ::pollUntil([this] { controller->pollNetwork(); }, condition, timeoutMs);
    }

    ServerListEntry entryFor(const PeerServer& server, irr::s32 id = -1)
    {
        ServerListEntry entry;
        entry.id = id;
        entry.host = "127.0.0.1";
        entry.port = static_cast<irr::u16>(server.port());
        return entry;
    }

    // A game link to the server, connected and reading. A server that answers at once
    // (a refused join) may already have closed it again by the time the poll returns.
    void connectToGame(const PeerServer& server, bool expectStillConnected = true)
    {
        ServerListEntry entry = entryFor(server);
        network->connectToGameServer(&entry);
        ASSERT_TRUE(pollUntil([&] { return !network->isConnecting(); }));
        if (expectStillConnected)
        {
            ASSERT_TRUE(network->getConnection());
        }
    }

    TempDir temp;
    RecordingUserInterface ui;
    irr::IrrlichtDevice* device = nullptr;
    std::unique_ptr<World> world;
    std::unique_ptr<Controller> controller;
    RecordingMenuController* menuController = nullptr;
    NetworkController* network = nullptr;
    bool running = false;
};

// Packets recorded by a peer with this type.
inline std::vector<RecordedPacket> ofType(const std::vector<RecordedPacket>& packets, uint16_t type)
{
    std::vector<RecordedPacket> found;
    for (const auto& packet : packets)
        if (packet.type == type)
            found.push_back(packet);
    return found;
}

// Text of a fixed field of a recorded packet.
inline std::string fieldText(const RecordedPacket& packet, size_t offset, size_t size)
{
    std::string text(reinterpret_cast<const char*>(packet.bytes.data()) + offset, size);
    return text.substr(0, text.find('\0'));
}

// Lowercase hex of a header with the given size and type, followed by zero body bytes up
// to that size (at least the four header bytes go out).
inline std::string rawPacketHex(uint16_t size, uint16_t type)
{
    static const char digits[] = "0123456789abcdef";
    std::string bytes(std::max<size_t>(size, 4), '\0');
    std::memcpy(&bytes[0], &size, 2);
    std::memcpy(&bytes[2], &type, 2);
    std::string hex;
    for (unsigned char c : bytes)
    {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}
