// The people of a game session: players coming, going and changing sides, chat, team chat,
// server lines and the ping the server measured. Each decoder reads the whole message
// into its event first and checks it after; the dispatcher has checked the size and that
// the message came from the current game link. Which lines light the chat tab behind the
// damage tab (chat, team chat, server lines) the match decides, not the HUD.

#include "network/SessionDecoders.h"

#include "core/Logger.h"
#include "network/HandlerContext.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/PlayerStats.h"
#include "world/World.h"

#include <cstddef>

namespace
{
constexpr size_t kChatTextBytes = sizeof(ChatMessage::text);

// A server adds players one message at a time; the list never grows past this.
constexpr size_t kMaxListedPlayers = 256;

void requireRoomForPlayer(const World& world, const Packet& packet, size_t idOffset)
{
    PacketValidator(packet).require(world.getPlayers().size() < kMaxListedPlayers, "The player list is full", idOffset);
}

// A kill or death count of a player already in the match, no larger than its records keep;
// the line of a cut count is written once per link.
uint32_t keptPastCount(uint32_t count, const char* what, const HandlerContext& context, uint16_t type)
{
    if (count <= PlayerStats::kMaxPastEntries)
        return count;
    if (context.firstOnLink(Refusal::ValueReplaced, type))
        Logger::getInstance().logf(1, "Ignoring %s count %u beyond %u", what, count, PlayerStats::kMaxPastEntries);
    return PlayerStats::kMaxPastEntries;
}

} // namespace

event::PlayerJoined SessionDecoders::playerJoin(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketPlayerJoin()");
    PacketReader reader(packet);
    event::PlayerJoined joined;
    joined.id = reader.readU32();
    joined.name = reader.readText(sizeof(PlayerIdentityMessage::name));
    requireRoomForPlayer(context.state(), packet, offsetof(PlayerIdentityMessage, playerId));
    // Joins and leaves can come at any pace: the line is written for the link's first join.
    if (context.firstOnLink(Refusal::Repeated, packet.type))
        Logger::getInstance().log(1, "New Player");
    return joined;
}

event::PlayerPresent SessionDecoders::playerInGame(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketPlayerInGame()");
    PacketReader reader(packet);
    event::PlayerPresent present;
    present.name = reader.readText(sizeof(PlayerInGameMessage::name));
    present.id = reader.readU32();
    present.kills = reader.readU32();
    present.deaths = reader.readU32();
    requireRoomForPlayer(context.state(), packet, offsetof(PlayerInGameMessage, playerId));
    present.kills = keptPastCount(present.kills, "kill", context, packet.type);
    present.deaths = keptPastCount(present.deaths, "death", context, packet.type);
    return present;
}

event::PlayerLeft SessionDecoders::playerLeave(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketPlayerLeave()");
    PacketReader reader(packet);
    event::PlayerLeft left;
    const uint32_t id = reader.readU32();
    left.reason = reader.readText(sizeof(PlayerLeaveMessage::reason));
    left.player = &PacketValidator(packet).player(context.state(), id, offsetof(PlayerLeaveMessage, playerId));
    return left;
}

event::TeamSwitched SessionDecoders::switchTeam(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketPlayerSwitchTeam()");
    PacketReader reader(packet);
    event::TeamSwitched switched;
    const uint32_t id = reader.readU32();
    switched.requested = reader.readFlag();
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(PlayerSwitchTeamMessage, playerId);
    check.require(context.state().getGame()->isTeamGame(), "A team switch outside team deathmatch", idOffset);
    switched.player = &check.player(context.state(), id, idOffset);
    check.require(switched.player->getTeam() != nullptr, "A team switch of a player without a team", idOffset);
    check.tankOf(context.state(), id, idOffset);
    return switched;
}

event::ChatLine SessionDecoders::chat(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketChat()");
    PacketReader reader(packet);
    event::ChatLine line;
    const uint32_t senderId = reader.readU32();
    line.text = reader.readText(kChatTextBytes);
    line.sender = &PacketValidator(packet).player(context.state(), senderId, offsetof(ChatMessage, playerId));
    return line;
}

event::TeamChatLine SessionDecoders::teamChat(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketTeamChat()");
    PacketReader reader(packet);
    event::TeamChatLine line;
    const uint32_t senderId = reader.readU32();
    line.text = reader.readText(kChatTextBytes);
    const PacketValidator check(packet);
    line.sender = &check.player(context.state(), senderId, offsetof(ChatMessage, playerId));
    line.team = line.sender->getTeam();
    check.require(line.team != nullptr, "Team chat from a player without a team", offsetof(ChatMessage, playerId));
    return line;
}

event::ServerLine SessionDecoders::serverMessage(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketServerMessage()");
    PacketReader reader(packet);
    event::ServerLine line;
    const uint32_t playerId = reader.readU32();
    line.text = reader.readText(kChatTextBytes);
    // An unknown player is no fault here: the line is shown without a name.
    line.player = context.state().getPlayer(static_cast<irr::s32>(playerId));
    return line;
}

event::PingMeasured SessionDecoders::ping(const Packet& packet) const
{
    // It arrives every few seconds: the detail log only. The echo went out already.
    Logger::getInstance().logDetail("onPacketPing()");
    PacketReader reader(packet);
    reader.skip(offsetof(PingMessage, ping) - kPacketHeaderSize);
    return event::PingMeasured{reader.readU32()};
}
