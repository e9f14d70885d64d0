#pragma once

#include "network/Connection.h"
#include "network/Packet.h"

class HandlerContext;

// Tanks: a new tank for a player, a deleted one, a respawn, and the moves, aims and full
// states that keep every tank where its driver has it. Each decodes and validates its
// message, then hands a typed event to the match. The dispatcher acts on them from the
// current game link only, while a match runs, with exactly their type's size.
class TankHandlers
{
public:
    explicit TankHandlers(HandlerContext& context) : context(context) {}

    void onPacketSetTank(const Packet& packet, const ConnectionPtr& link);
    void onPacketDeleteTank(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankRespawn(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankMove(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankAim(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankState(const Packet& packet, const ConnectionPtr& link);

private:
    HandlerContext& context;
};
