#pragma once

#include "world/Tank.h"

#include <irrlicht.h>

#include <memory>

namespace physics
{
class PhysicsWorld;
}

// A tank made the way the assembly makes one, from plain engine nodes: a cube platform
// carrying a box body with a four-wheel raycast vehicle (two wheels on each side of x = 0),
// a turret whose skinned mesh has the joint "barrel_mount" at (0, 1, 0.5), and a barrel node.
// Without a physics world the tank has no body.
std::unique_ptr<Tank> makeStandInTank(irr::scene::ISceneManager* smgr, physics::PhysicsWorld* world,
                                      const irr::core::vector3df& position = irr::core::vector3df(0, 5, 0));

// The turret joint the barrel returns to after a shot.
irr::scene::ISceneNode* barrelMountOf(Tank& tank);
