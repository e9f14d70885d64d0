#pragma once

#include <irrTypes.h>
#include <vector3d.h>

namespace irr
{
namespace scene
{
class ICameraSceneNode;
class IBoneSceneNode;
class ISceneNode;
} // namespace scene
} // namespace irr

class Player;
class Tank;
class World;

// The geometry the camera animators share: where a tank aims, where a camera chasing it
// sits, and which tanks a camera may follow at all.
namespace cameraplacement
{

// The node as a camera, or none when it is any other kind of node: a camera animator
// attached elsewhere by mistake moves nothing.
irr::scene::ICameraSceneNode* asCamera(irr::scene::ISceneNode* node);

// The player's tank while it can be followed: it exists, its armor has hit points left and
// it has a platform node to place a camera by. None otherwise (also for no player).
Tank* livingTank(const Player* player);
// The living tank of the World's local player, while a map is active.
Tank* localLivingTank(const World* world);

// The aim point: 50 units out along the barrel from its exit.
irr::core::vector3df aimPoint(const Tank& tank);

// The point 15 behind and 7 above the platform at platformPosition, lowered by a sixth of
// how far the aim point rises above the platform, before it is turned to the heading.
irr::core::vector3df chasePoint(const irr::core::vector3df& platformPosition, const irr::core::vector3df& aim);

// Turns the point about the vertical axis through the pivot by angleDeg degrees (positive
// from +X towards +Z). Computed in double precision: cameras far from the origin would
// otherwise tremble with the rounding of the turn.
irr::core::vector3df turnAbout(const irr::core::vector3df& point, const irr::core::vector3df& pivot, irr::f32 angleDeg);

// The chase placement: the chase point of the platform node, turned about the platform's
// relative position by angleDeg. The platform node's absolute position must be current.
irr::core::vector3df chasePlacement(irr::scene::ISceneNode* platform, const irr::core::vector3df& aim,
                                    irr::f32 angleDeg);

// The turret's joint "camera", with the joints under "Skeleton" brought up to date, or
// none when the turret node has no such joints (then the camera stays where it is).
irr::scene::IBoneSceneNode* turretEye(const Tank& tank);

} // namespace cameraplacement
