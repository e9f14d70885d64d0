#pragma once

#include "network/Connection.h"
#include "network/Packet.h"

class HandlerContext;

// The fight: shells fired and gone, the secondary weapon, land mines, power-up crates and
// their use, damage and score. The server decides every shot, hit and kill; these decode
// and check them and hand a typed event to the match. The dispatcher acts on them from the
// current game link only, while a match runs, with exactly their type's size.
class CombatHandlers
{
public:
    explicit CombatHandlers(HandlerContext& context) : context(context) {}

    // Weapons and land mines
    void onPacketNewProjectile(const Packet& packet, const ConnectionPtr& link);
    void onPacketDeleteProjectile(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankShootSecondaryStart(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankShootSecondaryStop(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankReloadSecondary(const Packet& packet, const ConnectionPtr& link);
    void onPacketNewLandMine(const Packet& packet, const ConnectionPtr& link);
    void onPacketDeleteLandMine(const Packet& packet, const ConnectionPtr& link);
    // Damage and score
    void onPacketDamage(const Packet& packet, const ConnectionPtr& link);
    void onPacketScore(const Packet& packet, const ConnectionPtr& link);
    // Power-up crates
    void onPacketNewPowerUp(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankUsePowerUp(const Packet& packet, const ConnectionPtr& link);
    void PacketDeletePowerUp(const Packet& packet, const ConnectionPtr& link);

private:
    HandlerContext& context;
};
