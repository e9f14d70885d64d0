// Players coming, going and changing sides: join, already in the match, leave, team switch
// and the deleted tank that sends its player back to the workshop. Each handler decodes its
// message into a struct, validates it, then applies it; the dispatcher has checked the
// size and that the message came from the current game link.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/World.h"

#include <cstddef>

namespace
{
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

uint32_t decodePlayerId(const Packet& packet)
{
    PacketReader reader(packet);
    return reader.readU32();
}

void requireRoomForPlayer(const World& world, const Packet& packet, size_t idOffset)
{
    PacketValidator(packet).require(world.getPlayers().size() < kMaxListedPlayers, "The player list is full", idOffset);
}

} // namespace

void NetworkController::onPacketPlayerJoin(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerJoin()");
    const NewPlayer joined = decodePlayerJoin(packet);
    requireRoomForPlayer(state(), packet, offsetof(PlayerIdentityMessage, playerId));
    events->apply(event::PlayerJoined{joined.id, joined.name});
}

void NetworkController::onPacketPlayerInGame(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerInGame()");
    const NewPlayer present = decodePlayerInGame(packet);
    requireRoomForPlayer(state(), packet, offsetof(PlayerInGameMessage, playerId));
    events->apply(event::PlayerPresent{present.id, present.name, present.kills, present.deaths});
}

void NetworkController::onPacketPlayerLeave(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerLeave()");
    const PlayerLeave leave = decodePlayerLeave(packet);
    Player& player = PacketValidator(packet).player(state(), leave.id, offsetof(PlayerLeaveMessage, playerId));
    events->apply(event::PlayerLeft{&player, leave.reason});
}

void NetworkController::onPacketPlayerSwitchTeam(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerSwitchTeam()");
    const TeamSwitch change = decodeTeamSwitch(packet);
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(PlayerSwitchTeamMessage, playerId);
    check.require(state().getGame()->isTeamGame(), "A team switch outside team deathmatch", idOffset);
    Player& player = check.player(state(), change.id, idOffset);
    check.require(player.getTeam() != nullptr, "A team switch of a player without a team", idOffset);
    check.tankOf(state(), change.id, idOffset);
    events->apply(event::TeamSwitched{&player, change.requested});
}

void NetworkController::onPacketDeleteTank(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteTank()");
    const uint32_t id = decodePlayerId(packet);
    Player& player = PacketValidator(packet).player(state(), id, offsetof(IdMessage, id));
    events->apply(event::TankDeleted{&player});
}
