// Wrecks of destroyed tanks: the three calls the player, tank and score messages make.
// Until the wreck code is written here, each only says in the detail log that it was
// asked for: no wreck appears, and a destroyed tank stays as it was left (0 hit points,
// ignored by moves, aims and states) until a respawn or a new tank.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "world/Player.h"
#include "world/Tank.h"

void NetworkController::createTankHusk(Player& player)
{
    Logger::getInstance().logf(0, "[Player: %d] createTankHusk: tank wrecks are not built yet", player.getId());
}

void NetworkController::removeTankHusk(Player& player)
{
    Logger::getInstance().logf(0, "[Player: %d] removeTankHusk: tank wrecks are not built yet", player.getId());
}

void NetworkController::resetTank(Tank&)
{
    Logger::getInstance().log(0, "resetTank: tank wrecks are not built yet");
}
