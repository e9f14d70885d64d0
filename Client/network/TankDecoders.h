#pragma once

#include "network/GameEvents.h"
#include "network/Packet.h"

class HandlerContext;

// Tanks: a new tank for a player, a deleted tank, a respawn, and the moves, aims and full
// states that keep every tank where its driver has it. Each decoder reads its message
// straight into the match's event, with the player or tank it names resolved against the
// World, or throws PacketError before anything changed. The dispatcher hands the event to
// the running match; it acts on these from the current game link only, while a match
// runs, with exactly their type's size.
class TankDecoders
{
public:
    explicit TankDecoders(const HandlerContext& context) : context(context) {}

    event::TankSet setTank(const Packet& packet) const;
    event::TankDeleted deleteTank(const Packet& packet) const;
    event::TankRespawned respawn(const Packet& packet) const;
    event::TankMoved move(const Packet& packet) const;
    event::TankAimed aim(const Packet& packet) const;
    event::TankStateReported state(const Packet& packet) const;

private:
    const HandlerContext& context;
};
