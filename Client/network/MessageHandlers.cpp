// Power-up crates and their use, chat, team chat, server lines and the ping the server
// measured. Each handler decodes its message into a struct, then applies it; the
// dispatcher has checked the size and that the message came from the current game link.
// The HUD highlights the chat tab for every chat-area line itself. The match applies them.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/Player.h"
#include "world/PowerUp.h"
#include "world/TankWorkshop.h"
#include "world/World.h"

#include <cstddef>

namespace
{
// One fixed text width serves all three chat types, since decodeChatText reads each of them alike.
constexpr size_t kChatTextBytes = sizeof(ChatMessage::text);

// ---- decoded messages ----

// 81
struct NewPowerUp
{
    // The server's id for the crate, later used to find it again when it is used or deleted.
    uint32_t powerUpId = 0;
    uint32_t kind = 0;
    irr::core::vector3df position;
    irr::core::vector3df rotation;
};

// 82
struct UsePowerUp
{
    // The id of the crate used; it is looked up only when fromCrate is set.
    uint32_t powerUpId = 0;
    uint32_t playerId = 0;
    uint32_t kind = 0;
    bool fromCrate = false;
};

// 501, 502, 503
struct ChatText
{
    uint32_t playerId = 0;
    std::string text;
};

// Fields are read in the order the message lays them out; position and rotation are read as
// vectors one after the other.
NewPowerUp decodeNewPowerUp(const Packet& packet)
{
    PacketReader reader(packet);
    NewPowerUp message;
    message.powerUpId = reader.readU32();
    message.kind = reader.readU32();
    message.position = reader.readFiniteVector();
    message.rotation = reader.readFiniteVector();
    return message;
}

// The flag comes last; it decides whether the crate is looked up in the match.
UsePowerUp decodeUsePowerUp(const Packet& packet)
{
    PacketReader reader(packet);
    UsePowerUp message;
    message.powerUpId = reader.readU32();
    message.playerId = reader.readU32();
    message.kind = reader.readU32();
    message.fromCrate = reader.readFlag();
    return message;
}

// Shared by chat, team chat and server lines: a player id, then the fixed-width text.
ChatText decodeChatText(const Packet& packet)
{
    PacketReader reader(packet);
    ChatText message;
    message.playerId = reader.readU32();
    message.text = reader.readText(kChatTextBytes);
    return message;
}

} // namespace

// The kind is checked twice, first against KIND_COUNT and then for a workshop template, and both
// checks report the kind field's offset; the event carries the shared template, not a copy.
void NetworkController::onPacketNewPowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewPowerUp()");
    const NewPowerUp message = decodeNewPowerUp(packet);
    const PacketValidator check(packet);
    check.require(message.kind < PowerUp::KIND_COUNT, "No power-up of that kind", offsetof(NewPowerUpMessage, kind));
    const PowerUp* kindTemplate = TankWorkshop::getInstance()->getPowerUp(message.kind);
    check.require(kindTemplate != nullptr, "No power-up of that kind", offsetof(NewPowerUpMessage, kind));
    events->apply(event::PowerUpPlaced{message.powerUpId, kindTemplate, message.position, message.rotation});
}

void NetworkController::onPacketTankUsePowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankUsePowerUp()");
    const UsePowerUp message = decodeUsePowerUp(packet);
    const PacketValidator check(packet);
    // Only the kind is range-checked here; the power-up id is not validated.
    check.require(message.kind < PowerUp::KIND_COUNT, "No power-up of that kind",
                  offsetof(TankUsePowerUpMessage, kind));
    // Both the player and the tank checks come from the same id field, so they report one offset.
    const size_t idOffset = offsetof(TankUsePowerUpMessage, playerId);
    // The player must be known, and that player must also have a living tank.
    Player& player = check.player(state(), message.playerId, idOffset);
    Tank& tank = check.livingTankOf(state(), message.playerId, idOffset);
    // The crate may have gone already; the power-up still counts.
    PowerUp* crate =
        message.fromCrate ? state().getMatchEntities().getPowerUp(static_cast<irr::s32>(message.powerUpId)) : nullptr;
    // The crate is null when the power-up did not come from one, or when the crate is no longer
    // among the match entities.
    events->apply(event::PowerUpUsed{&player, &tank, message.kind, message.fromCrate, crate});
}

// Only the id is read; the validator resolves it to a crate in the current match and reports the
// id field's offset.
void NetworkController::PacketDeletePowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "PacketDeletePowerUp()");
    PacketReader reader(packet);
    const uint32_t powerUpId = reader.readU32();
    PowerUp& crate = PacketValidator(packet).powerUp(state(), powerUpId, offsetof(IdMessage, id));
    events->apply(event::PowerUpRemoved{&crate});
}

void NetworkController::onPacketChat(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketChat()");
    const ChatText message = decodeChatText(packet);
    // The sender must be a known player; the line keeps the decoded text as it is.
    const Player& sender = PacketValidator(packet).player(state(), message.playerId, offsetof(ChatMessage, playerId));
    events->apply(event::ChatLine{&sender, message.text});
}

void NetworkController::onPacketTeamChat(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTeamChat()");
    const ChatText message = decodeChatText(packet);
    const PacketValidator check(packet);
    const Player& sender = check.player(state(), message.playerId, offsetof(ChatMessage, playerId));
    // Team chat also needs the sender's team, which the event carries alongside the sender.
    check.require(sender.getTeam() != nullptr, "Team chat from a player without a team",
                  offsetof(ChatMessage, playerId));
    events->apply(event::TeamChatLine{&sender, sender.getTeam(), message.text});
}

void NetworkController::onPacketServerMessage(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketServerMessage()");
    const ChatText message = decodeChatText(packet);
    // Unlike the chat handlers, the id is not validated here: whatever getPlayer returns goes into
    // the event.
    events->apply(event::ServerLine{state().getPlayer(static_cast<irr::s32>(message.playerId)), message.text});
}

void NetworkController::onPacketPing(const Packet& packet, const ConnectionPtr&)
{
    // It arrives every few seconds: the detail log only. The echo went out already.
    Logger::getInstance().logDetail("onPacketPing()");
    PacketReader reader(packet);
    // The reader starts past the header, so the skip is the ping field's offset less the header
    // size, which passes over any fields between them.
    reader.skip(offsetof(PingMessage, ping) - kPacketHeaderSize);
    events->apply(event::PingMeasured{reader.readU32()});
}
