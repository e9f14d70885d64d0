#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

#include <vector>

// Small meshes built in code for the scene tests. Every function returns a new buffer held
// by the caller's handle.
namespace fixtures
{

// A buffer of standard vertices at the given positions (texture coordinates x, z).
EngineRef<irr::scene::SMeshBuffer> makeBuffer(const std::vector<irr::core::vector3df>& positions,
                                              const std::vector<irr::u16>& indices);

// Two triangles over the unit square in the x-z plane: (0,1,2) and (0,2,3).
EngineRef<irr::scene::SMeshBuffer> makeQuad();

// A closed cube of 8 shared corners and 12 outward-wound triangles, side 2 about 0.
EngineRef<irr::scene::SMeshBuffer> makeCube();

// A (n x n)-vertex grid in the x-z plane with heights and holes drawn from the game's
// generator after gameSrand(seed); jitter 0 gives a flat grid (many equal costs).
EngineRef<irr::scene::SMeshBuffer> makeGrid(int n, unsigned seed, float jitter, int holePercent);

// Random triangles over `vertexCount` random points, corners distinct: many non-manifold
// edges with three or more triangles.
EngineRef<irr::scene::SMeshBuffer> makeSoup(int vertexCount, int triangleCount, unsigned seed);

// A buffer of `vertexCount` vertices along x and `indexCount` indices cycling through them,
// with the given texture in layer 0 (null for none).
EngineRef<irr::scene::SMeshBuffer> makeStrip(irr::u32 vertexCount, irr::u32 indexCount,
                                             irr::video::ITexture* texture);

} // namespace fixtures
