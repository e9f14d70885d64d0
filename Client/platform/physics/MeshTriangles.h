#pragma once

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <irrlicht.h>

#include <memory>

namespace physics
{

// Copies the real triangles of every buffer of the mesh (three consecutive indices each,
// 16- or 32-bit) into a Bullet triangle mesh in the mesh's own, unscaled coordinates.
// Triangles with an index past their buffer's vertices or a non-finite corner are left
// out with one log line per mesh, so that a damaged model file cannot make Bullet read
// outside its arrays. Returns null, with a log line, for a null mesh or a mesh without
// a usable triangle. `what` names the mesh in those lines.
std::unique_ptr<btTriangleMesh> trianglesOf(const irr::scene::IMesh* mesh, const char* what);

} // namespace physics
