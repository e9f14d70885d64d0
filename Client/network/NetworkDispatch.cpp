// Dispatch of received packets: one table row per message type the client acts on.
//
// Where the handlers live: one class per message family (PacketHandlers holds them all),
// every row in the one table below.
//   AuthenticationHandlers   greeting, login and registration answers, server list,
//                            refused join, server status
//   SessionHandlers          players (join, already in the match, leave, team switch),
//                            chat and server messages, ping
//   TankHandlers             tanks (set tank, deleted tank, respawn, move, aim, state)
//   CombatHandlers           weapons (projectiles, secondary weapons, land mines), damage
//                            and score, power-ups
//   MatchStatusHandlers      map and match (map status, tank error, game status, ad,
//                            end-of-match table)
// Every handler is shaped the same way:
// decode the whole message into a struct with a PacketReader, validate it (PacketValidator:
// ids against the World, part indices against the TankWorkshop, counts against what one
// packet can carry), then apply it. A failed read or check throws PacketError before
// anything was changed, and the dispatcher below drops the message in one place.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/PacketError.h"
#include "network/PacketTypes.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
using Handler = void (*)(PacketHandlers&, const Packet&, const ConnectionPtr&);

template <typename Method>
struct FamilyOfMethod;
template <typename Family>
struct FamilyOfMethod<void (Family::*)(const Packet&, const ConnectionPtr&)>
{
    using type = Family;
};

// A row's handler: the member function, called on its family's object.
template <auto Method>
void call(PacketHandlers& handlers, const Packet& packet, const ConnectionPtr& link)
{
    using Family = typename FamilyOfMethod<decltype(Method)>::type;
    (handlers.get<Family>().*Method)(packet, link);
}

// The kinds of link a message is acted on from; any other kind drops it.
enum LinkKinds : uint8_t
{
    kFromAuthenticationLink = 1, // any link to an authentication server
    kFromGameLink = 2, // the current game link only: an old one no longer acts
    kFromStatusQuery = 4,
};

struct PacketRoute
{
    uint16_t type;
    Handler handler;
    // Belongs to the authentication server: acted on only on an authentication link, so
    // that a game server can never make the client send the stored credentials.
    bool authenticationOnly;
    // Where the message legitimately comes from. In-match messages come from the current
    // game link alone, so a status query or an old game link cannot change the match.
    uint8_t arrivesOn;
    // Acted on only while a match runs (from an accepted map status to the next one or the
    // end of the game link): what it names lives in the match.
    bool needsMatch = false;
};

constexpr bool kInMatch = true;

constexpr PacketRoute kRoutes[] = {
    {PACKET_AUTHENTICATE, &call<&AuthenticationHandlers::onPacketAuthenticate>, true, kFromAuthenticationLink},
    {PACKET_ERROR_JOIN, &call<&AuthenticationHandlers::onPacketErrorJoin>, false, kFromGameLink},
    {PACKET_ERROR_REGISTER, &call<&AuthenticationHandlers::onPacketErrorRegister>, true, kFromAuthenticationLink},
    {PACKET_ERROR_LOGIN, &call<&AuthenticationHandlers::onPacketErrorLogin>, true, kFromAuthenticationLink},
    {PACKET_SUCCESS_REGISTER, &call<&AuthenticationHandlers::onPacketSuccessRegister>, true, kFromAuthenticationLink},
    {PACKET_SUCCESS_LOGIN, &call<&AuthenticationHandlers::onPacketSuccessLogin>, true, kFromAuthenticationLink},
    {PACKET_SERVER_INFO, &call<&AuthenticationHandlers::onPacketServerInfo>, true, kFromAuthenticationLink},
    {PACKET_SERVER_STATUS, &call<&AuthenticationHandlers::onPacketServerStatus>, false,
     kFromGameLink | kFromStatusQuery},
    // Players and tanks
    {PACKET_PLAYER_JOIN, &call<&SessionHandlers::onPacketPlayerJoin>, false, kFromGameLink},
    {PACKET_PLAYER_IN_GAME, &call<&SessionHandlers::onPacketPlayerInGame>, false, kFromGameLink},
    {PACKET_PLAYER_LEAVE, &call<&SessionHandlers::onPacketPlayerLeave>, false, kFromGameLink},
    {PACKET_PLAYER_SWITCH_TEAM, &call<&SessionHandlers::onPacketPlayerSwitchTeam>, false, kFromGameLink, kInMatch},
    {PACKET_SET_TANK, &call<&TankHandlers::onPacketSetTank>, false, kFromGameLink, kInMatch},
    {PACKET_DELETE_TANK, &call<&TankHandlers::onPacketDeleteTank>, false, kFromGameLink, kInMatch},
    {PACKET_TANK_RESPAWN, &call<&TankHandlers::onPacketTankRespawn>, false, kFromGameLink, kInMatch},
    {PACKET_TANK_MOVE, &call<&TankHandlers::onPacketTankMove>, false, kFromGameLink, kInMatch},
    {PACKET_TANK_AIM, &call<&TankHandlers::onPacketTankAim>, false, kFromGameLink, kInMatch},
    {PACKET_TANK_STATE, &call<&TankHandlers::onPacketTankState>, false, kFromGameLink, kInMatch},
    // Weapons, land mines, damage and score
    {PACKET_NEW_PROJECTILE, &call<&CombatHandlers::onPacketNewProjectile>, false, kFromGameLink, kInMatch},
    {PACKET_DELETE_PROJECTILE, &call<&CombatHandlers::onPacketDeleteProjectile>, false, kFromGameLink, kInMatch},
    {PACKET_TANK_SHOOT_SECONDARY_START, &call<&CombatHandlers::onPacketTankShootSecondaryStart>, false, kFromGameLink,
     kInMatch},
    {PACKET_TANK_SHOOT_SECONDARY_STOP, &call<&CombatHandlers::onPacketTankShootSecondaryStop>, false, kFromGameLink,
     kInMatch},
    {PACKET_TANK_RELOAD_SECONDARY, &call<&CombatHandlers::onPacketTankReloadSecondary>, false, kFromGameLink, kInMatch},
    {PACKET_NEW_LAND_MINE, &call<&CombatHandlers::onPacketNewLandMine>, false, kFromGameLink, kInMatch},
    {PACKET_DELETE_LAND_MINE, &call<&CombatHandlers::onPacketDeleteLandMine>, false, kFromGameLink, kInMatch},
    {PACKET_DAMAGE, &call<&CombatHandlers::onPacketDamage>, false, kFromGameLink, kInMatch},
    {PACKET_SCORE, &call<&CombatHandlers::onPacketScore>, false, kFromGameLink, kInMatch},
    // Map and match
    {PACKET_MAP_STATUS, &call<&MatchStatusHandlers::onPacketMapStatus>, false, kFromGameLink},
    {PACKET_TANK_ERROR, &call<&MatchStatusHandlers::onPacketTankError>, false, kFromGameLink},
    {PACKET_SHOW_AD, &call<&MatchStatusHandlers::onPacketShowAd>, false, kFromGameLink},
    {PACKET_GAME_STATUS, &call<&MatchStatusHandlers::onPacketGameStatus>, false, kFromGameLink},
    {PACKET_SHOW_STATS, &call<&MatchStatusHandlers::onPacketShowStats>, false, kFromGameLink, kInMatch},
    // Power-ups, chat, server messages and ping (the ping is echoed on the network thread
    // before its row runs)
    {PACKET_NEW_POWER_UP, &call<&CombatHandlers::onPacketNewPowerUp>, false, kFromGameLink, kInMatch},
    {PACKET_TANK_USE_POWER_UP, &call<&CombatHandlers::onPacketTankUsePowerUp>, false, kFromGameLink, kInMatch},
    {PACKET_DELETE_POWER_UP, &call<&CombatHandlers::PacketDeletePowerUp>, false, kFromGameLink, kInMatch},
    {PACKET_CHAT, &call<&SessionHandlers::onPacketChat>, false, kFromGameLink},
    {PACKET_TEAM_CHAT, &call<&SessionHandlers::onPacketTeamChat>, false, kFromGameLink},
    {PACKET_SERVER_MESSAGE, &call<&SessionHandlers::onPacketServerMessage>, false, kFromGameLink},
    {PACKET_PING, &call<&SessionHandlers::onPacketPing>, false, kFromGameLink},
};
constexpr size_t kRouteCount = sizeof(kRoutes) / sizeof(kRoutes[0]);

// Direct lookup by type: one slot per type up to the highest the catalogue knows.
constexpr size_t kTypeSlots = 5003;

constexpr bool everyRouteFitsTheSlots()
{
    for (const PacketRoute& route : kRoutes)
        if (route.type >= kTypeSlots)
            return false;
    return true;
}
static_assert(kHighestPacketType < kTypeSlots, "a catalogue type has no dispatch slot: raise kTypeSlots");
static_assert(everyRouteFitsTheSlots(), "a route's type has no dispatch slot: raise kTypeSlots");
static_assert(kRouteCount < 0x7fff, "route indices are kept in int16_t slots");

constexpr bool authenticationOnlyMeansTheAuthenticationLink()
{
    for (const PacketRoute& route : kRoutes)
        if (route.authenticationOnly && route.arrivesOn != kFromAuthenticationLink)
            return false;
    return true;
}
static_assert(authenticationOnlyMeansTheAuthenticationLink(),
              "an authentication-only message must come from the authentication link alone");

struct RouteTable
{
    RouteTable()
    {
        slots.fill(-1);
        for (size_t i = 0; i < kRouteCount; ++i)
        {
            slots[kRoutes[i].type] = static_cast<int16_t>(i);
            sizes[i] = packetSize(kRoutes[i].type, PacketDirection::FromServer);
        }
    }

    std::array<int16_t, kTypeSlots> slots;
    std::array<uint16_t, kRouteCount> sizes{};
};

const RouteTable& routeTable()
{
    static const RouteTable table;
    return table;
}

uint8_t kindsOf(NetworkController::LinkKind kind, bool isCurrent)
{
    switch (kind)
    {
    case NetworkController::LinkKind::Authentication:
        return kFromAuthenticationLink;
    case NetworkController::LinkKind::Game:
        return isCurrent ? kFromGameLink : 0;
    case NetworkController::LinkKind::StatusQuery:
        return kFromStatusQuery;
    }
    return 0;
}

// Shows the handlers the log of the link whose packet they handle, for as long as they run.
class LinkLogScope
{
public:
    LinkLogScope(HandlerContext& context, RefusedPacketLog& log) : context(context) { context.setLinkLog(&log); }
    ~LinkLogScope() { context.setLinkLog(nullptr); }
    LinkLogScope(const LinkLogScope&) = delete;
    LinkLogScope& operator=(const LinkLogScope&) = delete;

private:
    HandlerContext& context;
};

// The first bytes of a packet as hex, for the log line of a malformed one.
std::string hexDump(const Packet& packet)
{
    const size_t shown = std::min<size_t>(packet.size, 64);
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
    LinkInfo* info = findLink(link);
    const int16_t slot = packet.type < kTypeSlots ? table.slots[packet.type] : -1;
    if (slot < 0)
        return refuse(link, info, Refusal::UnknownType, packet);
    const PacketRoute& route = kRoutes[slot];
    if (packet.size != table.sizes[slot])
    {
        // Level 0, and so written by verbose builds only: formatted only when written.
        Logger& logger = Logger::getInstance();
        if (logger.getMinimumLevel() <= 0)
            logger.logf(0, "Ignored %s of %d bytes (its size is %d)", packetName(packet.type), packet.size,
                        table.sizes[slot]);
        return;
    }
    if (!info || !(route.arrivesOn & kindsOf(info->role.kind, link == current)))
        return refuse(link, info, Refusal::WrongLink, packet,
                      route.authenticationOnly ? "only the authentication server sends it"
                                               : "it is not acted on from this link");
    // Messages are checked against the game state, and those of a match only while one
    // runs: no handler has to ask for either.
    if (!context.hasWorld())
        return refuse(link, info, Refusal::NoMatch, packet, "there is no game state");
    if (route.needsMatch && !context.events().isMatchRunning())
        return refuse(link, info, Refusal::NoMatch, packet, "no match runs");
    // One policy for a malformed or refused message: log it (a malformed one with its
    // bytes) and drop it; the link stays.
    try
    {
        const LinkLogScope scope(context, info->refused);
        route.handler(families, packet, link);
    }
    catch (const PacketError& error)
    {
        refuse(link, info, error.reason(), packet, error.what());
    }
}

void NetworkController::refuse(const ConnectionPtr& link, LinkInfo* info, Refusal reason, const Packet& packet,
                               const char* detail)
{
    // A link no longer kept has closed: its last packets are not worth a line each.
    if (!info || !info->refused.first(reason, packet.type))
        return;
    Logger& logger = Logger::getInstance();
    switch (reason)
    {
    case Refusal::UnknownType:
        logger.logf(1, "UNKNOWN PACKET [%d][%d]", packet.size, packet.type);
        break;
    case Refusal::WrongLink:
    case Refusal::NoMatch:
    case Refusal::ListFull:
    case Refusal::RepeatedId:
        logger.logf(1, "Ignored %s from %s: %s", packetName(packet.type), describe(link).c_str(), detail);
        break;
    case Refusal::Malformed:
    case Refusal::ValueReplaced:
    case Refusal::Repeated:
        logger.logf(1, "Dropped %s from %s: %s [%s]", packetName(packet.type), describe(link).c_str(), detail,
                    hexDump(packet).c_str());
        break;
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
