// The people of a game session: players coming, going and changing sides, chat, team chat,
// server lines and the ping the server measured. Each handler decodes its message into a
// struct, validates it, then hands it to the match host; the dispatcher has checked the
// size and that the message came from the current game link. Which lines light the chat
// tab behind the damage tab (chat, team chat, server lines) the match decides, not the HUD.

#include "network/SessionHandlers.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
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

// ---- decoded messages ----

// 10 and 11: a player to add, with the kills and deaths it already has (11 only).
struct NewPlayer
{
    uint32_t id = 0;
    std::string name;
    uint32_t kills = 0;
    uint32_t deaths = 0;
};

// 16
struct PlayerLeave
{
    uint32_t id = 0;
    std::string reason;
};

// 17
struct TeamSwitch
{
    uint32_t id = 0;
    bool requested = false; // the player asked; otherwise the server balanced the teams
};

// 501, 502, 503
struct ChatText
{
    uint32_t playerId = 0;
    std::string text;
};

NewPlayer decodePlayerJoin(const Packet& packet)
{
    PacketReader reader(packet);
    NewPlayer joined;
    joined.id = reader.readU32();
    joined.name = reader.readText(sizeof(PlayerIdentityMessage::name));
    return joined;
}

NewPlayer decodePlayerInGame(const Packet& packet)
{
    PacketReader reader(packet);
    NewPlayer present;
    present.name = reader.readText(sizeof(PlayerInGameMessage::name));
    present.id = reader.readU32();
    present.kills = reader.readU32();
    present.deaths = reader.readU32();
    return present;
}

PlayerLeave decodePlayerLeave(const Packet& packet)
{
    PacketReader reader(packet);
    PlayerLeave leave;
    leave.id = reader.readU32();
    leave.reason = reader.readText(sizeof(PlayerLeaveMessage::reason));
    return leave;
}

TeamSwitch decodeTeamSwitch(const Packet& packet)
{
    PacketReader reader(packet);
    TeamSwitch change;
    change.id = reader.readU32();
    change.requested = reader.readFlag();
    return change;
}

ChatText decodeChatText(const Packet& packet)
{
    PacketReader reader(packet);
    ChatText message;
    message.playerId = reader.readU32();
    message.text = reader.readText(kChatTextBytes);
    return message;
}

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

void SessionHandlers::onPacketPlayerJoin(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerJoin()");
    const NewPlayer joined = decodePlayerJoin(packet);
    requireRoomForPlayer(context.state(), packet, offsetof(PlayerIdentityMessage, playerId));
    context.events().apply(event::PlayerJoined{joined.id, joined.name});
    // Joins and leaves can come at any pace: the line is written for the link's first join.
    if (context.firstOnLink(Refusal::Repeated, packet.type))
        Logger::getInstance().log(1, "New Player");
}

void SessionHandlers::onPacketPlayerInGame(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerInGame()");
    NewPlayer present = decodePlayerInGame(packet);
    requireRoomForPlayer(context.state(), packet, offsetof(PlayerInGameMessage, playerId));
    present.kills = keptPastCount(present.kills, "kill", context, packet.type);
    present.deaths = keptPastCount(present.deaths, "death", context, packet.type);
    context.events().apply(event::PlayerPresent{present.id, present.name, present.kills, present.deaths});
}

void SessionHandlers::onPacketPlayerLeave(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerLeave()");
    const PlayerLeave leave = decodePlayerLeave(packet);
    Player& player = PacketValidator(packet).player(context.state(), leave.id, offsetof(PlayerLeaveMessage, playerId));
    context.events().apply(event::PlayerLeft{&player, leave.reason});
}

void SessionHandlers::onPacketPlayerSwitchTeam(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerSwitchTeam()");
    const TeamSwitch change = decodeTeamSwitch(packet);
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(PlayerSwitchTeamMessage, playerId);
    check.require(context.state().getGame()->isTeamGame(), "A team switch outside team deathmatch", idOffset);
    Player& player = check.player(context.state(), change.id, idOffset);
    check.require(player.getTeam() != nullptr, "A team switch of a player without a team", idOffset);
    check.tankOf(context.state(), change.id, idOffset);
    context.events().apply(event::TeamSwitched{&player, change.requested});
}

void SessionHandlers::onPacketChat(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketChat()");
    const ChatText message = decodeChatText(packet);
    const Player& sender =
        PacketValidator(packet).player(context.state(), message.playerId, offsetof(ChatMessage, playerId));
    context.events().apply(event::ChatLine{&sender, message.text});
}

void SessionHandlers::onPacketTeamChat(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTeamChat()");
    const ChatText message = decodeChatText(packet);
    const PacketValidator check(packet);
    const Player& sender = check.player(context.state(), message.playerId, offsetof(ChatMessage, playerId));
    check.require(sender.getTeam() != nullptr, "Team chat from a player without a team",
                  offsetof(ChatMessage, playerId));
    context.events().apply(event::TeamChatLine{&sender, sender.getTeam(), message.text});
}

void SessionHandlers::onPacketServerMessage(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketServerMessage()");
    const ChatText message = decodeChatText(packet);
    context.events().apply(
        event::ServerLine{context.state().getPlayer(static_cast<irr::s32>(message.playerId)), message.text});
}

void SessionHandlers::onPacketPing(const Packet& packet, const ConnectionPtr&)
{
    // It arrives every few seconds: the detail log only. The echo went out already.
    Logger::getInstance().logDetail("onPacketPing()");
    PacketReader reader(packet);
    reader.skip(offsetof(PingMessage, ping) - kPacketHeaderSize);
    context.events().apply(event::PingMeasured{reader.readU32()});
}
