// Dispatch of received packets: one table row per message type the client acts on.
//
// A row names where the message goes, and so whether it needs a running match:
//   toMatch<decoder>     the running match (tanks, the fight, power-ups, team switches,
//                        the end-of-match table); refused while no match runs
//   toHost<decoder>      the match host (players coming and going, chat, server lines,
//                        the ping, the game status, the announcement)
//   handledBy<handler>   a handler that acts itself: the authentication answers for the
//                        menus, the map status (checked against the local map, then the
//                        match host starts the match) and the refused tank (only logged)
// A decoder (SessionDecoders, TankDecoders, CombatDecoders, MatchStatusDecoders) reads its
// message with a PacketReader straight into its event and resolves the ids it names with
// the PacketValidator (ids against the World, part indices against the TankWorkshop); the
// row hands the event to its destination, whose variant must list the decoder's event
// type (checked at compile time). A failed read or check throws PacketError before
// anything was changed, and the dispatcher below drops the message in one place.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/PacketError.h"
#include "network/PacketTypes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace
{
using Handler = void (*)(PacketHandlers&, HandlerContext&, const Packet&, const ConnectionPtr&);

template <typename Member>
struct MemberOf;
template <typename Family, typename Result, typename... Args>
struct MemberOf<Result (Family::*)(Args...)>
{
    using family = Family;
    using result = Result;
};
template <typename Family, typename Result, typename... Args>
struct MemberOf<Result (Family::*)(Args...) const> : MemberOf<Result (Family::*)(Args...)>
{
};

template <typename Event, typename Variant>
struct IsAlternative;
template <typename Event, typename... Alternatives>
struct IsAlternative<Event, std::variant<Alternatives...>>
    : std::bool_constant<(std::is_same_v<Event, Alternatives> || ...)>
{
};

// Where a row's message goes. Only the running match's messages need one to run.
enum class Destination : uint8_t
{
    OwnHandler, // the row's handler acts itself
    MatchHost,
    Match,
};

struct Delivery
{
    Handler handler;
    Destination to;
};

template <auto Method>
void callHandler(PacketHandlers& families, HandlerContext&, const Packet& packet, const ConnectionPtr& link)
{
    using Family = typename MemberOf<decltype(Method)>::family;
    (families.get<Family>().*Method)(packet, link);
}

template <auto Decode, typename Variant>
void deliver(PacketHandlers& families, HandlerContext& context, const Packet& packet, const ConnectionPtr&)
{
    using Family = typename MemberOf<decltype(Decode)>::family;
    using Event = typename MemberOf<decltype(Decode)>::result;
    static_assert(IsAlternative<Event, Variant>::value, "the decoder's event does not go where its row says");
    context.events().apply(Variant{(families.get<Family>().*Decode)(packet)});
}

template <auto Method>
constexpr Delivery handledBy{&callHandler<Method>, Destination::OwnHandler};
template <auto Decode>
constexpr Delivery toHost{&deliver<Decode, HostEvent>, Destination::MatchHost};
template <auto Decode>
constexpr Delivery toMatch{&deliver<Decode, MatchEvent>, Destination::Match};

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
    Delivery delivery;
    // Belongs to the authentication server: acted on only on an authentication link, so
    // that a game server can never make the client send the stored credentials.
    bool authenticationOnly;
    // Where the message legitimately comes from. In-match messages come from the current
    // game link alone, so a status query or an old game link cannot change the match.
    uint8_t arrivesOn;
};

using Auth = AuthenticationHandlers;
using Session = SessionDecoders;
using Tanks = TankDecoders;
using Combat = CombatDecoders;
using Status = MatchStatusDecoders;

constexpr PacketRoute kRoutes[] = {
    {PACKET_AUTHENTICATE, handledBy<&Auth::onPacketAuthenticate>, true, kFromAuthenticationLink},
    {PACKET_ERROR_JOIN, handledBy<&Auth::onPacketErrorJoin>, false, kFromGameLink},
    {PACKET_ERROR_REGISTER, handledBy<&Auth::onPacketErrorRegister>, true, kFromAuthenticationLink},
    {PACKET_ERROR_LOGIN, handledBy<&Auth::onPacketErrorLogin>, true, kFromAuthenticationLink},
    {PACKET_SUCCESS_REGISTER, handledBy<&Auth::onPacketSuccessRegister>, true, kFromAuthenticationLink},
    {PACKET_SUCCESS_LOGIN, handledBy<&Auth::onPacketSuccessLogin>, true, kFromAuthenticationLink},
    {PACKET_SERVER_INFO, handledBy<&Auth::onPacketServerInfo>, true, kFromAuthenticationLink},
    {PACKET_SERVER_STATUS, handledBy<&Auth::onPacketServerStatus>, false, kFromGameLink | kFromStatusQuery},
    // Players and tanks
    {PACKET_PLAYER_JOIN, toHost<&Session::playerJoin>, false, kFromGameLink},
    {PACKET_PLAYER_IN_GAME, toHost<&Session::playerInGame>, false, kFromGameLink},
    {PACKET_PLAYER_LEAVE, toHost<&Session::playerLeave>, false, kFromGameLink},
    {PACKET_PLAYER_SWITCH_TEAM, toMatch<&Session::switchTeam>, false, kFromGameLink},
    {PACKET_SET_TANK, toMatch<&Tanks::setTank>, false, kFromGameLink},
    {PACKET_DELETE_TANK, toMatch<&Tanks::deleteTank>, false, kFromGameLink},
    {PACKET_TANK_RESPAWN, toMatch<&Tanks::respawn>, false, kFromGameLink},
    {PACKET_TANK_MOVE, toMatch<&Tanks::move>, false, kFromGameLink},
    {PACKET_TANK_AIM, toMatch<&Tanks::aim>, false, kFromGameLink},
    {PACKET_TANK_STATE, toMatch<&Tanks::state>, false, kFromGameLink},
    // Weapons, land mines, damage and score
    {PACKET_NEW_PROJECTILE, toMatch<&Combat::newProjectile>, false, kFromGameLink},
    {PACKET_DELETE_PROJECTILE, toMatch<&Combat::deleteProjectile>, false, kFromGameLink},
    {PACKET_TANK_SHOOT_SECONDARY_START, toMatch<&Combat::secondaryStart>, false, kFromGameLink},
    {PACKET_TANK_SHOOT_SECONDARY_STOP, toMatch<&Combat::secondaryStop>, false, kFromGameLink},
    {PACKET_TANK_RELOAD_SECONDARY, toMatch<&Combat::secondaryReload>, false, kFromGameLink},
    {PACKET_NEW_LAND_MINE, toMatch<&Combat::newLandMine>, false, kFromGameLink},
    {PACKET_DELETE_LAND_MINE, toMatch<&Combat::deleteLandMine>, false, kFromGameLink},
    {PACKET_DAMAGE, toMatch<&Combat::damage>, false, kFromGameLink},
    {PACKET_SCORE, toMatch<&Combat::score>, false, kFromGameLink},
    // Map and match
    {PACKET_MAP_STATUS, handledBy<&Status::onPacketMapStatus>, false, kFromGameLink},
    {PACKET_TANK_ERROR, handledBy<&Status::onPacketTankError>, false, kFromGameLink},
    {PACKET_SHOW_AD, toHost<&Status::announcement>, false, kFromGameLink},
    {PACKET_GAME_STATUS, toHost<&Status::gameStatus>, false, kFromGameLink},
    {PACKET_SHOW_STATS, toMatch<&Status::showStats>, false, kFromGameLink},
    // Power-ups, chat, server messages and ping (the ping is echoed on the network thread
    // before its row runs)
    {PACKET_NEW_POWER_UP, toMatch<&Combat::newPowerUp>, false, kFromGameLink},
    {PACKET_TANK_USE_POWER_UP, toMatch<&Combat::usePowerUp>, false, kFromGameLink},
    {PACKET_DELETE_POWER_UP, toMatch<&Combat::deletePowerUp>, false, kFromGameLink},
    {PACKET_CHAT, toHost<&Session::chat>, false, kFromGameLink},
    {PACKET_TEAM_CHAT, toHost<&Session::teamChat>, false, kFromGameLink},
    {PACKET_SERVER_MESSAGE, toHost<&Session::serverMessage>, false, kFromGameLink},
    {PACKET_PING, toHost<&Session::ping>, false, kFromGameLink},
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
    // What the running match applies is acted on only while one runs (from an accepted map
    // status to the next one or the end of the game link): what it names lives in the match.
    if (route.delivery.to == Destination::Match && !context.events().isMatchRunning())
        return refuse(link, info, Refusal::NoMatch, packet, "no match runs");
    // One policy for a malformed or refused message: log it (a malformed one with its
    // bytes) and drop it; the link stays.
    try
    {
        const LinkLogScope scope(context, info->refused);
        route.delivery.handler(families, context, packet, link);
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
