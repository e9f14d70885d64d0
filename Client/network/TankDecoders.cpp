// Tanks: a new tank for a player, a deleted tank that sends its player back to the
// workshop, a respawn, and the moves, aims and full states that keep every tank where its
// driver has it. Each decoder reads the whole message into its event first and checks it
// after; the dispatcher has checked the size, that the message came from the current game
// link and that a match runs. Positions, rotations and drives are finite numbers by then:
// the reader refuses anything else.

#include "network/TankDecoders.h"

#include "core/Logger.h"
#include "network/HandlerContext.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/Player.h"
#include "world/World.h"

#include <cstddef>

namespace
{
// Every index names an entry of its catalogue list (the barrel takes the turret's); one
// past the end of its list stands for the list's first entry (one line per link).
void choosePartEntries(TankPartIndices& parts, const Packet& packet, const HandlerContext& context)
{
    const PacketValidator check(packet, context.getLinkLog());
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

uint32_t decodePlayerId(const Packet& packet)
{
    PacketReader reader(packet);
    return reader.readU32();
}
} // namespace

event::TankSet TankDecoders::setTank(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketSetTank()");
    PacketReader reader(packet);
    event::TankSet set;
    const uint32_t playerId = reader.readU32();
    set.parts.armor = reader.readU32();
    set.parts.platform = reader.readU32();
    set.parts.turret = reader.readU32();
    set.parts.primaryWeapon = reader.readU32();
    set.parts.secondaryWeapon = reader.readU32();
    set.parts.kit = reader.readU32();
    set.parts.camouflage = reader.readU32();
    set.teamId = reader.readU32();
    set.alive = reader.readFlag();
    set.player = &PacketValidator(packet).player(context.state(), playerId, offsetof(SetTankMessage, playerId));
    choosePartEntries(set.parts, packet, context);
    return set;
}

event::TankDeleted TankDecoders::deleteTank(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketDeleteTank()");
    const uint32_t id = decodePlayerId(packet);
    return event::TankDeleted{&PacketValidator(packet).player(context.state(), id, offsetof(IdMessage, id))};
}

event::TankRespawned TankDecoders::respawn(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketTankRespawn()");
    PacketReader reader(packet);
    event::TankRespawned respawned;
    const uint32_t playerId = reader.readU32();
    respawned.position = reader.readFiniteVector();
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(IdPositionMessage, id);
    respawned.player = &check.player(context.state(), playerId, idOffset);
    respawned.tank = &check.tankOf(context.state(), playerId, idOffset);
    return respawned;
}

event::TankMoved TankDecoders::move(const Packet& packet) const
{
    Logger::getInstance().logDetail("onPacketTankMove()");
    PacketReader reader(packet);
    event::TankMoved moved;
    const uint32_t playerId = reader.readU32();
    moved.position = reader.readFiniteVector();
    moved.leftDrive = reader.readFiniteF32();
    moved.rightDrive = reader.readFiniteF32();
    moved.tank = &PacketValidator(packet).livingTankOf(context.state(), playerId, offsetof(TankMoveMessage, playerId));
    return moved;
}

event::TankAimed TankDecoders::aim(const Packet& packet) const
{
    PacketReader reader(packet);
    event::TankAimed aimed;
    const uint32_t playerId = reader.readU32();
    aimed.turretRotation = reader.readFiniteVector();
    aimed.barrelRotation = reader.readFiniteVector();
    aimed.tank = &PacketValidator(packet).livingTankOf(context.state(), playerId, offsetof(TankAimMessage, playerId));
    return aimed;
}

event::TankStateReported TankDecoders::state(const Packet& packet) const
{
    PacketReader reader(packet);
    event::TankStateReported reported;
    const uint32_t playerId = reader.readU32();
    reported.pingMs = reader.readU32();
    reported.hitPoints = reader.readU32();
    reported.position = reader.readFiniteVector();
    reported.leftDrive = reader.readFiniteF32();
    reported.rightDrive = reader.readFiniteF32();
    reported.brake = reader.readFlag();
    reader.skip(sizeof(TankStateMessage::padding));
    reported.platformRotation = reader.readFiniteVector();
    reported.turretRotation = reader.readFiniteVector();
    reported.barrelRotation = reader.readFiniteVector();
    reported.player = &PacketValidator(packet).player(context.state(), playerId, offsetof(TankStateMessage, playerId));
    reported.livingTank = reported.player->getLivingTank();
    return reported;
}
