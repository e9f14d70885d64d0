// Dispatch of received packets: one table row per message type the client acts on.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "network/PacketError.h"
#include "network/PacketTypes.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
using Handler = void (NetworkController::*)(const Packet&, const ConnectionPtr&);

struct PacketRoute
{
    uint16_t type;
    Handler handler;
    // Belongs to the authentication server: acted on only on an authentication link, so
    // that a game server can never make the client send the stored credentials.
    bool authenticationOnly;
};

// The player, weapon, power-up, chat, ping, map and match messages get their rows here as
// their handlers are written. Until then those types take the "UNKNOWN PACKET" path and are
// dropped: a type without a row is never acted on. (The ping is still echoed by echoPing.)
const PacketRoute kRoutes[] = {
    {PACKET_AUTHENTICATE, &NetworkController::onPacketAuthenticate, true},
    {PACKET_ERROR_JOIN, &NetworkController::onPacketErrorJoin, false},
    {PACKET_ERROR_REGISTER, &NetworkController::onPacketErrorRegister, true},
    {PACKET_ERROR_LOGIN, &NetworkController::onPacketErrorLogin, true},
    {PACKET_SUCCESS_REGISTER, &NetworkController::onPacketSuccessRegister, true},
    {PACKET_SUCCESS_LOGIN, &NetworkController::onPacketSuccessLogin, true},
    {PACKET_SERVER_INFO, &NetworkController::onPacketServerInfo, true},
    {PACKET_SERVER_STATUS, &NetworkController::onPacketServerStatus, false},
};

// Direct lookup by type: the highest type the catalogue knows is 5002.
constexpr size_t kTypeSlots = 5003;

struct RouteTable
{
    RouteTable()
    {
        slots.fill(-1);
        for (size_t i = 0; i < sizeof(kRoutes) / sizeof(kRoutes[0]); ++i)
        {
            slots[kRoutes[i].type] = static_cast<int16_t>(i);
            sizes[i] = packetSize(kRoutes[i].type, PacketDirection::FromServer);
        }
    }

    std::array<int16_t, kTypeSlots> slots;
    std::array<uint16_t, sizeof(kRoutes) / sizeof(kRoutes[0])> sizes{};
};

const RouteTable& routeTable()
{
    static const RouteTable table;
    return table;
}

// The first bytes of a packet as hex, for the log line of a malformed one.
std::string hexDump(const Packet& packet)
{
    const size_t shown = packet.size < 64 ? packet.size : 64;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&packet);
    std::string text;
    char pair[4];
    for (size_t i = 0; i < shown; ++i)
    {
        std::snprintf(pair, sizeof(pair), "%02x", bytes[i]);
        text += pair;
    }
    return text;
}
} // namespace

void NetworkController::onPacket(const ConnectionPtr& link, std::unique_ptr<Packet> packet)
{
    if (packet)
        dispatch(link, *packet);
    // The packet is freed here, whatever its handler did.
}

void NetworkController::dispatch(const ConnectionPtr& link, const Packet& packet)
{
    const RouteTable& table = routeTable();
    const int16_t slot = packet.type < kTypeSlots ? table.slots[packet.type] : -1;
    if (slot < 0)
    {
        Logger::getInstance().logf(1, "UNKNOWN PACKET [%d][%d]", packet.size, packet.type);
        return;
    }
    const PacketRoute& route = kRoutes[slot];
    if (packet.size != table.sizes[slot])
    {
        Logger::getInstance().logf(0, "Ignored %s of %d bytes (its size is %d)", packetName(packet.type),
                                   packet.size, table.sizes[slot]);
        return;
    }
    if (route.authenticationOnly && !isAuthenticationLink(link))
    {
        Logger::getInstance().logf(1, "Ignored %s from %s: only the authentication server sends it",
                                   packetName(packet.type), describe(link).c_str());
        return;
    }
    // One policy for a malformed message: log it with its bytes and drop it; the link stays.
    try
    {
        (this->*route.handler)(packet, link);
    }
    catch (const PacketError& error)
    {
        Logger::getInstance().logf(1, "Dropped %s from %s: %s [%s]", packetName(packet.type), describe(link).c_str(),
                                   error.what(), hexDump(packet).c_str());
    }
}

void NetworkController::echoPing(const ConnectionPtr& link, const Packet& packet)
{
    // The server measures the round trip, so the echo goes out at once: exactly the bytes
    // that arrived, whatever its size. A size field below the header (a "ping" of 0 or 1
    // bytes) cannot be echoed as such and is refused by the send queue.
    if (packet.type == PACKET_PING)
        link->sendBytes(&packet, std::max<size_t>(packet.size, kPacketHeaderSize));
}
