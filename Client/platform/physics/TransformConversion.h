#pragma once

#include <LinearMath/btTransform.h>
#include <irrlicht.h>

// Conversions between the engine's and Bullet's vectors and transforms.
//
// Coordinates pass through unchanged: a point (x, y, z) of the scene is the point
// (x, y, z) of the physics world, so meshes need no mirroring. The engine calls its
// space left-handed only because of how its camera projects; the numbers of a point
// and of a rotation matrix are the same in both libraries. An engine matrix keeps the
// image of the unit axis j in its row j (element 4j + i) and its translation in 12..14,
// while Bullet keeps that image in the basis' column j: basis[i][j] = M[4j + i].
//
// Rotations of scene nodes are Euler angles in degrees in the engine's own order (the
// one `matrix4::setRotationDegrees` builds and `getRotationDegrees` returns).
namespace physics
{

inline btVector3 toBullet(const irr::core::vector3df& v)
{
    return btVector3(v.X, v.Y, v.Z);
}
inline irr::core::vector3df toEngine(const btVector3& v)
{
    return irr::core::vector3df(float(v.x()), float(v.y()), float(v.z()));
}

// The rotation and translation of an engine matrix (any scale in it is taken out).
btTransform toBullet(const irr::core::matrix4& matrix);
// An engine matrix with the transform's rotation and translation and scale 1.
irr::core::matrix4 toEngine(const btTransform& transform);

// A transform from a position and engine Euler angles in degrees.
btTransform makeTransform(const irr::core::vector3df& position, const irr::core::vector3df& rotationDeg);
// The engine Euler angles, in degrees, of a transform's rotation.
irr::core::vector3df rotationDegrees(const btTransform& transform);

// The node's place in the world: its absolute position and rotation, computed afresh
// from its parents (a scene just loaded has not updated its absolute transforms yet).
// Identity for a null node.
btTransform worldTransformOf(irr::scene::ISceneNode* node);
// The node's absolute scale, computed the same way; (1, 1, 1) for a null node.
irr::core::vector3df worldScaleOf(irr::scene::ISceneNode* node);

// Moves and turns the node so that its absolute position and rotation become the
// transform's; the node's own scale is kept. Under a parent other than the scene root
// the parent's absolute transform is divided out.
void placeNode(irr::scene::ISceneNode* node, const btTransform& transform);

} // namespace physics
