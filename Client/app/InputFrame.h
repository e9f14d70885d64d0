#pragma once

#include "world/Player.h"

#include <irrTypes.h>

class HUD;
class Tank;
class World;

// What one frame of game input works on.
struct InputFrame
{
    World& world;
    Player& player; // the local player
    HUD* hud; // none before the View is initialised
    irr::f32 deltaMs;

    Tank* tank() const { return player.getTank(); }
};
