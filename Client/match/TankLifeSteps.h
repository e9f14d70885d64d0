#pragma once

#include "world/Player.h"

#include <aabbox3d.h>
#include <irrTypes.h>
#include <vector3d.h>

class Game;
class ICameraDirector;
class Player;
class Tank;

// The steps of a tank's life that the player, tank and score messages share: how a death is
// counted, the camera that shows the own tank's death, and turning a new or respawned tank
// towards the map's middle. Main thread only, like the match code that uses them.

// A death at nowSec (calendar seconds): one more death time and death, and the player's
// death time (from which the respawn countdown runs).
void recordDeath(Player& player, irr::u32 nowSec);

// Where the shaking death camera of the own tank starts and what it looks at: behind and
// above the platform, looking along the barrel.
struct KillCameraPlacement
{
    irr::core::vector3df start;
    irr::core::vector3df lookAt;
};
KillCameraPlacement killCameraPlacement(const Tank& tank);

// The own tank was destroyed: no mode to return to, camera mode 4 with the death camera for
// the game's respawn delay (at most 4 s), after which the spectator camera takes over -
// following the killer when one is given (another player destroyed the tank).
void startDeathCamera(const Tank& tank, const Game& game, ICameraDirector& view, Player* killer = nullptr);

// Turns the tank's platform node and body about the vertical axis to face the middle of
// the terrain's bounds; positions stay.
void faceTerrainCentre(Tank& tank, const irr::core::aabbox3df& terrainBounds);

// The player's tank while its armor has hit points left, else none (also for no player).
inline Tank* livingTank(const Player* player)
{
    return player ? player->getLivingTank() : nullptr;
}
