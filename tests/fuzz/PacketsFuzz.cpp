// Received packets of any type, size and bytes, on each kind of link, through the real
// dispatch and the real handlers, with a recording user interface. No sockets: the link is
// kept by the network controller as one of its kind, and each packet takes the road a
// link gives it (the ping echo on the network thread, then the dispatcher).
//
// Input: byte 0 picks the kind of link (value % 3: authentication link, game link, status
// query) and whether an account is stored (value / 3 % 2); the rest is the byte stream of
// the link, cut into packets as a link cuts it (a size of 4 or less is a header alone; a
// size above 2048 ends the stream). The link closes at the end.
#include "app/AccountEventQueue.h"
#include "core/Config.h"
#include "core/Logger.h"
#include "match/MatchHost.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "network/PacketBuilders.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/RecordingUserInterface.h"
#include "world/World.h"

#include <irrlicht.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace
{
struct Harness
{
    Harness()
    {
        Logger::getInstance().setOutput(std::fopen("/dev/null", "w"));
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_NONE;
        device = irr::createDeviceEx(parameters);
        // The handlers read and write the settings file: a folder of the harness's own.
        char folder[] = "/tmp/fuzz_packets.XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        settingsPath = std::string(folder) + "/client.ini";
        Config::setFileName(settingsPath.c_str());
        Networking::reset(); // its pool's threads never run: nothing is written anywhere
        world = std::make_unique<World>(device);
    }

    // What a run may have changed that the next one must not see.
    void resetWorld() const
    {
        world->clear();
        Player* local = world->getLocalPlayer();
        local->setId(0);
        local->setName("");
        local->setAccountFlag(0);
        world->setServerName("");
    }

    void storeAccount(bool stored) const
    {
        std::ofstream file(settingsPath, std::ios::trunc);
        if (stored)
            file << "[authentication]\r\nusername=tanker\r\npassword=5f4dcc3b5aa765d61d8327deb882cf99\r\n";
    }

    irr::IrrlichtDevice* device = nullptr;
    std::string settingsPath;
    // One World for every run, cleared before each, and so without a physics world until
    // a map status that passes its check or a lost game link makes one (the next run's
    // clear drops it again); until then the set-tank handler builds tanks without a body.
    std::unique_ptr<World> world;
};

Harness& harness()
{
    static Harness* instance = new Harness; // lives until exit, with the engine device
    return *instance;
}

NetworkController::LinkKind kindOf(uint8_t choice)
{
    switch (choice % 3)
    {
    case 0:
        return NetworkController::LinkKind::Authentication;
    case 1:
        return NetworkController::LinkKind::Game;
    default:
        return NetworkController::LinkKind::StatusQuery;
    }
}

// Cuts the next packet off the stream as a link does; null at the end of the stream.
std::unique_ptr<Packet> nextPacket(const uint8_t*& data, size_t& size)
{
    if (size < kPacketHeaderSize)
        return nullptr;
    PacketHeader header;
    std::memcpy(&header, data, sizeof(header));
    const size_t length = header.size > kPacketHeaderSize ? header.size : kPacketHeaderSize;
    if (header.size > kMaxPacketSize || size < length)
        return nullptr;
    // A record of the packet's own length, as the link's framer makes it: a handler that
    // read past the bytes that arrived would read past the record.
    std::unique_ptr<Packet> packet = Packet::received(data, length);
    data += length;
    size -= length;
    return packet;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Harness& h = harness();
    const NetworkController::LinkKind kind = kindOf(data[0]);
    h.storeAccount(data[0] / 3 % 2 == 1);
    ++data;
    --size;

    h.resetWorld();
    World& world = *h.world;
    RecordingUserInterface ui;
    RecordingMenuController menu(ui.journal);
    AccountEventQueue accountEvents;
    MatchHost match;
    match.setWorld(&world);
    match.setUserInterface(ui.live);
    NetworkController network;
    network.setAccountEvents(accountEvents);
    network.setWorld(&world);
    network.setUserInterface(ui.live);
    network.setGameEvents(match);
    // In-match messages are acted on from the first byte, as after a map status.
    match.startMatchWithoutMap();
    // The real login action sends the stored account once the greeting asked for it.
    menu.hooks["login false"] = [&] { network.sendToAuthServer(buildLogin("tanker", "stored")); };

    ConnectionPtr link(new Connection(Networking::getInstance()->getIOServicePool()));
    if (kind == NetworkController::LinkKind::StatusQuery)
        link->setEntryId(ui.serverListWindow.addServer(20000, "", "127.0.0.1"));
    network.adoptLink(link, kind);
    while (std::unique_ptr<Packet> packet = nextPacket(data, size))
    {
        NetworkController::echoPing(link, *packet);
        network.onPacket(link, std::move(packet));
        accountEvents.applyTo(&menu); // as the frame does once the poll's packets are handled
    }
    network.onConnectionClosed(link);

    if (ui.serverListWindow.rows.size() > kMaxServerListRows)
        std::abort();
    return 0;
}
