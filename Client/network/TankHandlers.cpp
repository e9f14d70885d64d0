// Tanks: a new tank for a player, a deleted tank that sends its player back to the
// workshop, a respawn, and the moves, aims and full states that keep every tank where its
// driver has it. Each handler decodes its message into a struct,
// validates it, then hands it to the match; the dispatcher has checked the size, that the
// message came from the current game link and that a match runs. Positions, rotations and
// drives are finite numbers by then: the reader refuses anything else.

#include "network/TankHandlers.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/HandlerContext.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/Player.h"
#include "world/World.h"

#include <cstddef>

namespace
{
// ---- decoded messages ----

// 20
struct SetTank
{
    uint32_t playerId = 0;
    TankPartIndices parts;
    uint32_t teamId = 0; // the team to join in team deathmatch, when the player has none yet
    bool alive = true; // false: the tank is built destroyed
};

// 22
struct Respawn
{
    uint32_t playerId = 0;
    irr::core::vector3df position;
};

// 51
struct TankMove
{
    uint32_t playerId = 0;
    irr::core::vector3df position;
    irr::f32 leftDrive = 0.f;
    irr::f32 rightDrive = 0.f;
};

// 52
struct TankAim
{
    uint32_t playerId = 0;
    irr::core::vector3df turretRotation;
    irr::core::vector3df barrelRotation;
};

// 100
struct TankState
{
    uint32_t playerId = 0;
    uint32_t pingMs = 0;
    uint32_t hitPoints = 0;
    irr::core::vector3df position;
    irr::f32 leftDrive = 0.f;
    irr::f32 rightDrive = 0.f;
    bool brake = false;
    irr::core::vector3df platformRotation;
    irr::core::vector3df turretRotation;
    irr::core::vector3df barrelRotation;
};

// Only reads, in wire order after the header: the player id, seven part indices, the team id, then
// the alive flag. The player and part checks come later, in the handler.
SetTank decodeSetTank(const Packet& packet)
{
    PacketReader reader(packet);
    SetTank message;
    message.playerId = reader.readU32();
    message.parts.armor = reader.readU32();
    message.parts.platform = reader.readU32();
    message.parts.turret = reader.readU32();
    message.parts.primaryWeapon = reader.readU32();
    message.parts.secondaryWeapon = reader.readU32();
    message.parts.kit = reader.readU32();
    message.parts.camouflage = reader.readU32();
    message.teamId = reader.readU32();
    message.alive = reader.readFlag();
    return message;
}

// Every index names an entry of its catalogue list (the barrel takes the turret's); one
// past the end of its list stands for the list's first entry (one line per link).
void choosePartEntries(SetTank& message, const Packet& packet, const HandlerContext& context)
{
    // Unlike the other validators in this file, this one is built with the link's log, because
    // partIndex may replace an index and writes its line once per link through that log.
    const PacketValidator check(packet, context.getLinkLog());
    TankPartIndices& parts = message.parts;
    // Each index is overwritten with what partIndex returns, so the event carries the corrected
    // value. For example, with 5 armor entries, index 5 is one past the end and comes back as the
    // first entry's index.
    parts.armor = check.partIndex(TankPartList::Armor, parts.armor, offsetof(SetTankMessage, parts.armor));
    parts.platform = check.partIndex(TankPartList::Platform, parts.platform, offsetof(SetTankMessage, parts.platform));
    parts.turret = check.partIndex(TankPartList::Turret, parts.turret, offsetof(SetTankMessage, parts.turret));
    parts.primaryWeapon = check.partIndex(TankPartList::PrimaryWeapon, parts.primaryWeapon,
                                          offsetof(SetTankMessage, parts.primaryWeapon));
    parts.secondaryWeapon = check.partIndex(TankPartList::SecondaryWeapon, parts.secondaryWeapon,
                                            offsetof(SetTankMessage, parts.secondaryWeapon));
    parts.kit = check.partIndex(TankPartList::Kit, parts.kit, offsetof(SetTankMessage, parts.kit));
    parts.camouflage =
        check.partIndex(TankPartList::Camouflage, parts.camouflage, offsetof(SetTankMessage, parts.camouflage));
}

// The position goes through readFiniteVector, so a respawn point reaching the event is always a
// finite vector.
Respawn decodeRespawn(const Packet& packet)
{
    PacketReader reader(packet);
    Respawn message;
    message.playerId = reader.readU32();
    message.position = reader.readFiniteVector();
    return message;
}

// The field order is id, position, left drive, right drive. Both drives are plain floats, so
// swapping the two reads would go unnoticed by any check here.
TankMove decodeTankMove(const Packet& packet)
{
    PacketReader reader(packet);
    TankMove message;
    message.playerId = reader.readU32();
    message.position = reader.readFiniteVector();
    message.leftDrive = reader.readFiniteF32();
    message.rightDrive = reader.readFiniteF32();
    return message;
}

TankAim decodeTankAim(const Packet& packet)
{
    PacketReader reader(packet);
    TankAim message;
    message.playerId = reader.readU32();
    message.turretRotation = reader.readFiniteVector();
    message.barrelRotation = reader.readFiniteVector();
    return message;
}

// The padding skip after the brake flag keeps the three rotations at their offsets in
// TankStateMessage. Dropping it would shift every later read.
TankState decodeTankState(const Packet& packet)
{
    PacketReader reader(packet);
    TankState message;
    message.playerId = reader.readU32();
    message.pingMs = reader.readU32();
    message.hitPoints = reader.readU32();
    message.position = reader.readFiniteVector();
    message.leftDrive = reader.readFiniteF32();
    message.rightDrive = reader.readFiniteF32();
    message.brake = reader.readFlag();
    reader.skip(sizeof(TankStateMessage::padding));
    message.platformRotation = reader.readFiniteVector();
    message.turretRotation = reader.readFiniteVector();
    message.barrelRotation = reader.readFiniteVector();
    return message;
}

// Shared by the delete handler, whose message is read as an IdMessage: only the id follows the
// header.
uint32_t decodePlayerId(const Packet& packet)
{
    PacketReader reader(packet);
    return reader.readU32();
}

} // namespace

// Decoding and every check run before the event is applied. A message refused along the way
// therefore never reaches the match.
void TankHandlers::onPacketSetTank(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketSetTank()");
    // Not const, because choosePartEntries rewrites the part indices in place.
    SetTank message = decodeSetTank(packet);
    Player& player =
        PacketValidator(packet).player(context.state(), message.playerId, offsetof(SetTankMessage, playerId));
    // Runs after the player lookup, so a message naming an unknown player is refused before any
    // index is replaced or its once-per-link line is spent.
    choosePartEntries(message, packet, context);
    context.events().apply(event::TankSet{&player, message.parts, message.teamId, message.alive});
}

void TankHandlers::onPacketDeleteTank(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteTank()");
    const uint32_t id = decodePlayerId(packet);
    // Only the player is resolved here; no tank lookup is made, unlike the respawn below.
    Player& player = PacketValidator(packet).player(context.state(), id, offsetof(IdMessage, id));
    context.events().apply(event::TankDeleted{&player});
}

void TankHandlers::onPacketTankRespawn(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankRespawn()");
    const Respawn message = decodeRespawn(packet);
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(IdPositionMessage, id);
    // Player and tank are resolved from the same id with the same offset, so either failure points
    // at the id field.
    Player& player = check.player(context.state(), message.playerId, idOffset);
    Tank& tank = check.tankOf(context.state(), message.playerId, idOffset);
    context.events().apply(event::TankRespawned{&player, &tank, message.position});
}

void TankHandlers::onPacketTankMove(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().logDetail("onPacketTankMove()");
    const TankMove message = decodeTankMove(packet);
    // Moves need a living tank, found straight from the player id; there is no separate player
    // check in this handler.
    Tank& tank =
        PacketValidator(packet).livingTankOf(context.state(), message.playerId, offsetof(TankMoveMessage, playerId));
    context.events().apply(event::TankMoved{&tank, message.position, message.leftDrive, message.rightDrive});
}

void TankHandlers::onPacketTankAim(const Packet& packet, const ConnectionPtr&)
{
    // Aims write no log line at all, not even to the detail log, and the state handler below does
    // the same.
    const TankAim message = decodeTankAim(packet);
    Tank& tank =
        PacketValidator(packet).livingTankOf(context.state(), message.playerId, offsetof(TankAimMessage, playerId));
    context.events().apply(event::TankAimed{&tank, message.turretRotation, message.barrelRotation});
}

void TankHandlers::onPacketTankState(const Packet& packet, const ConnectionPtr&)
{
    const TankState message = decodeTankState(packet);
    // A state report needs only a known player, unlike moves and aims.
    Player& player =
        PacketValidator(packet).player(context.state(), message.playerId, offsetof(TankStateMessage, playerId));
    event::TankStateReported reported;
    reported.player = &player;
    // The living tank is taken as the player returns it, with no check that one exists, so the
    // match receives it as found.
    reported.livingTank = player.getLivingTank();
    reported.pingMs = message.pingMs;
    reported.hitPoints = message.hitPoints;
    reported.position = message.position;
    reported.leftDrive = message.leftDrive;
    reported.rightDrive = message.rightDrive;
    reported.brake = message.brake;
    reported.platformRotation = message.platformRotation;
    reported.turretRotation = message.turretRotation;
    reported.barrelRotation = message.barrelRotation;
    context.events().apply(reported);
}
