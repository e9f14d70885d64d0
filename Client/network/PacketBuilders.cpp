/*
 * Builds each outbound wire message as a plain structure. Every builder starts from emptyMessage,
 * which zeroes the whole structure and stamps its header with the structure's own size and its
 * packet type. The builder then fills the fields: texts go through copyText, which truncates and
 * pads with NUL, and Irrlicht vectors go through wire, which copies the three floats. Messages
 * that carry a single id share idMessage, and the two chat kinds share chatMessage.
 */
#include "network/PacketBuilders.h"

#include "core/BuildConfig.h"

#include <algorithm>
#include <cstring>

namespace
{
// A zeroed message with its header set: every byte not written later goes out as 0.
template <typename Message>
Message emptyMessage(uint16_t type)
{
    Message message;
    std::memset(&message, 0, sizeof(message));
    // The size is the whole structure, header included, which matches the framing's size field. A
    // receiver that checks exact sizes therefore sees precisely sizeof(Message).
    message.header.size = static_cast<uint16_t>(sizeof(Message));
    message.header.type = type;
    return message;
}

// At most fieldSize - 1 bytes of the text; the rest of the field stays NUL.
template <size_t fieldSize>
void copyText(char (&field)[fieldSize], const std::string& text)
{
    // Clearing the field again lets copyText work on any field, not only one taken from
    // emptyMessage.
    std::memset(field, 0, fieldSize);
    // For example, a 16-byte field and a 20-character text copy 15 bytes and leave byte 15 as 0,
    // so a terminator is always present. An empty text leaves the field all zeros.
    std::memcpy(field, text.data(), std::min(text.size(), fieldSize - 1));
}

WireVector wire(const irr::core::vector3df& vector)
{
    // Components go in X, Y, Z order with no conversion of units or axes.
    return WireVector{vector.X, vector.Y, vector.Z};
}

IdMessage idMessage(uint16_t type, uint32_t id)
{
    // The shared single-id layout serves map-loaded, delete-tank and the three secondary-weapon
    // messages; only the type tells them apart.
    IdMessage message = emptyMessage<IdMessage>(type);
    message.id = id;
    return message;
}

ChatMessage chatMessage(uint16_t type, const std::string& text)
{
    ChatMessage message = emptyMessage<ChatMessage>(type);
    copyText(message.text, text);
    return message;
}
} // namespace

RegisterMessage buildRegister(const std::string& userName, const std::string& passwordDigest, const std::string& email)
{
    RegisterMessage message = emptyMessage<RegisterMessage>(PACKET_REGISTER);
    // Each text is cut to its own field size minus one, independently of the others.
    copyText(message.userName, userName);
    copyText(message.passwordDigest, passwordDigest);
    copyText(message.email, email);
    return message;
}

LoginMessage buildLogin(const std::string& userName, const std::string& passwordDigest)
{
    LoginMessage message = emptyMessage<LoginMessage>(PACKET_LOGIN);
    copyText(message.userName, userName);
    copyText(message.passwordDigest, passwordDigest);
    // Every login also carries the client's build version from BuildConfig, truncated like the
    // other texts.
    copyText(message.version, buildconfig::kVersion);
    return message;
}

PlayerIdentityMessage buildPlayerJoin(uint32_t playerId, const std::string& name)
{
    PlayerIdentityMessage message = emptyMessage<PlayerIdentityMessage>(PACKET_PLAYER_JOIN);
    message.playerId = playerId;
    copyText(message.name, name);
    return message;
}

PlayerSwitchTeamMessage buildPlayerSwitchTeam(uint32_t playerId)
{
    PlayerSwitchTeamMessage message = emptyMessage<PlayerSwitchTeamMessage>(PACKET_PLAYER_SWITCH_TEAM);
    message.playerId = playerId;
    return message;
}

IdMessage buildMapLoaded(uint32_t playerId)
{
    return idMessage(PACKET_MAP_LOADED, playerId);
}

SetTankMessage buildSetTank(const TankPartIndices& parts)
{
    SetTankMessage message = emptyMessage<SetTankMessage>(PACKET_SET_TANK);
    // The part indices are copied as one structure; nothing is checked here.
    message.parts = parts;
    return message;
}

IdMessage buildDeleteTank(uint32_t playerId)
{
    return idMessage(PACKET_DELETE_TANK, playerId);
}

TankMoveMessage buildTankMove(const irr::core::vector3df& position, float leftDrive, float rightDrive)
{
    TankMoveMessage message = emptyMessage<TankMoveMessage>(PACKET_TANK_MOVE);
    message.position = wire(position);
    message.leftDrive = leftDrive;
    message.rightDrive = rightDrive;
    return message;
}

TankAimMessage buildTankAim(const irr::core::vector3df& turretRotation, const irr::core::vector3df& barrelRotation)
{
    TankAimMessage message = emptyMessage<TankAimMessage>(PACKET_TANK_AIM);
    message.turretRotation = wire(turretRotation);
    message.barrelRotation = wire(barrelRotation);
    return message;
}

ShootPrimaryMessage buildShootPrimary(uint32_t playerId, const irr::core::vector3df& position,
                                      const irr::core::vector3df& direction, const irr::core::vector3df& rotation)
{
    ShootPrimaryMessage message = emptyMessage<ShootPrimaryMessage>(PACKET_SHOOT_PRIMARY);
    message.playerId = playerId;
    message.position = wire(position);
    message.direction = wire(direction);
    message.rotation = wire(rotation);
    return message;
}

IdMessage buildTankShootSecondaryStart(uint32_t playerId)
{
    return idMessage(PACKET_TANK_SHOOT_SECONDARY_START, playerId);
}

IdMessage buildTankShootSecondaryStop(uint32_t playerId)
{
    return idMessage(PACKET_TANK_SHOOT_SECONDARY_STOP, playerId);
}

IdMessage buildTankReloadSecondary(uint32_t playerId)
{
    return idMessage(PACKET_TANK_RELOAD_SECONDARY, playerId);
}

IdPositionMessage buildDeployLandMine(uint32_t playerId, const irr::core::vector3df& position)
{
    IdPositionMessage message = emptyMessage<IdPositionMessage>(PACKET_DEPLOY_LAND_MINE);
    // The id field of the shared id-and-position layout holds the deploying player's id.
    message.id = playerId;
    message.position = wire(position);
    return message;
}

TankUsePowerUpMessage buildTankUsePowerUp(uint32_t playerId, uint32_t kind)
{
    TankUsePowerUpMessage message = emptyMessage<TankUsePowerUpMessage>(PACKET_TANK_USE_POWER_UP);
    message.playerId = playerId;
    message.kind = kind;
    return message;
}

TankStateMessage buildTankState(const TankStateReport& report)
{
    TankStateMessage message = emptyMessage<TankStateMessage>(PACKET_TANK_STATE);
    message.position = wire(report.position);
    message.leftDrive = report.leftDrive;
    message.rightDrive = report.rightDrive;
    // The flag goes out as exactly 1 or 0.
    message.brake = report.brake ? 1 : 0;
    message.platformRotation = wire(report.platformRotation);
    message.turretRotation = wire(report.turretRotation);
    message.barrelRotation = wire(report.barrelRotation);
    return message;
}

ChatMessage buildChat(const std::string& text)
{
    // Chat and team chat use the same layout; only the packet type differs.
    return chatMessage(PACKET_CHAT, text);
}

ChatMessage buildTeamChat(const std::string& text)
{
    return chatMessage(PACKET_TEAM_CHAT, text);
}
