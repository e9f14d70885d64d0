#pragma once

#include "world/Player.h"

#include <irrTypes.h>

class Tank;
class World;

// What one frame of game input works on.
struct InputFrame
{
    World& world;
    Player& player; // the local player
    irr::f32 deltaMs;

    Tank* tank() const { return player.getTank(); }
};
