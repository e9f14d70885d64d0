#pragma once

#include "core/TankPartIndices.h"
#include "network/PacketTypes.h"

#include <vector3d.h>

#include <cstdint>
#include <string>

// Builders for every message the client sends. Each returns the message in a structure
// of exactly its wire size, header filled in, every byte it does not set 0. Texts are cut
// to their field and always end with a NUL inside it. The player-id fields that the game
// server fills in when it relays a message (set tank, move, aim, state, chat) are sent as 0.

// What the periodic tank-state report carries about the local tank.
struct TankStateReport
{
    irr::core::vector3df position;
    float leftDrive = 0.0f;
    float rightDrive = 0.0f;
    bool brake = false;
    irr::core::vector3df platformRotation;
    irr::core::vector3df turretRotation;
    irr::core::vector3df barrelRotation;
};

RegisterMessage buildRegister(const std::string& userName, const std::string& passwordDigest, const std::string& email);
// Carries the client version (buildconfig::kVersion).
LoginMessage buildLogin(const std::string& userName, const std::string& passwordDigest);
PlayerIdentityMessage buildPlayerJoin(uint32_t playerId, const std::string& name);
PlayerSwitchTeamMessage buildPlayerSwitchTeam(uint32_t playerId);
IdMessage buildMapLoaded(uint32_t playerId);
// The tank chosen in the workshop: its seven part indices in the message's order.
SetTankMessage buildSetTank(const TankPartIndices& parts);
IdMessage buildDeleteTank(uint32_t playerId);
TankMoveMessage buildTankMove(const irr::core::vector3df& position, float leftDrive, float rightDrive);
TankAimMessage buildTankAim(const irr::core::vector3df& turretRotation, const irr::core::vector3df& barrelRotation);
ShootPrimaryMessage buildShootPrimary(uint32_t playerId, const irr::core::vector3df& position,
                                      const irr::core::vector3df& direction, const irr::core::vector3df& rotation);
IdMessage buildTankShootSecondaryStart(uint32_t playerId);
IdMessage buildTankShootSecondaryStop(uint32_t playerId);
IdMessage buildTankReloadSecondary(uint32_t playerId);
IdPositionMessage buildDeployLandMine(uint32_t playerId, const irr::core::vector3df& position);
TankUsePowerUpMessage buildTankUsePowerUp(uint32_t playerId, uint32_t kind);
TankStateMessage buildTankState(const TankStateReport& report);
ChatMessage buildChat(const std::string& text);
ChatMessage buildTeamChat(const std::string& text);
