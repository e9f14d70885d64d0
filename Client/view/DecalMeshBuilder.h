#pragma once

#include "core/EngineRef.h"
#include "scene/CBatchingMesh.h"

#include <irrlicht.h>

#include <map>
#include <memory_resource>
#include <vector>

// Cuts a decal's mesh from the triangles of a selector that touch the decal's box.
//
// The box is mapped onto the unit cube and turned by the projection about the cube's
// centre; every triangle that is not wholly beyond one face of the cube is kept whole, and
// its corners get texture coordinates from their place in the cube, so the texture covers
// the cube's x-z square. Corners that meet (within the engine's tolerance) are stored once.
//
// Decals come many times a second (bullet holes, track prints): the triangle buffer, the
// corner map's memory and the vertex lists are kept from one decal to the next, so a decal
// allocates little beyond its own mesh.
class DecalMeshBuilder
{
public:
    // One decal is one 16-bit buffer that the batching mesh must accept whole.
    static const irr::u32 MaxVertices = irr::scene::CBatchingMesh::MaxVertices - 1;
    static const irr::u32 MaxIndices = irr::scene::CBatchingMesh::MaxIndices - 3;

    explicit DecalMeshBuilder(irr::scene::IMeshManipulator* manipulator);

    // A finalized batching mesh (its creation reference handed over) with one buffer in a
    // box of the decal's size centred on the origin.
    EngineRef<irr::scene::CBatchingMesh> build(irr::scene::ITriangleSelector* source, const irr::core::aabbox3df& box,
                                               const irr::core::matrix4& projection);

    // The room the triangle buffer has grown to (for the tests of its reuse).
    std::size_t triangleCapacity() const { return triangles.size(); }

private:
    irr::s32 gather(irr::scene::ITriangleSelector* source, const irr::core::aabbox3df& box);
    // The triangle's corners in the turned unit cube; false when all three lie beyond one face.
    static bool intoCube(const irr::core::triangle3df& triangle, const irr::core::matrix4& transform,
                         irr::core::vector3df (&corners)[3]);
    // False when the triangle would overflow the buffer; then it and all after are left out.
    bool addTriangle(const irr::core::triangle3df& triangle, const irr::core::vector3df (&corners)[3]);
    irr::u16 vertexFor(const irr::core::vector3df& point, const irr::core::vector3df& normal);

    irr::scene::IMeshManipulator* manipulator;
    std::vector<irr::core::triangle3df> triangles;
    std::vector<irr::video::S3DVertex> vertices;
    std::vector<irr::u16> indices;
    std::pmr::unsynchronized_pool_resource pointMemory;
    // Ordered by the engine's tolerant comparison, so corners within 0.000001 are one.
    std::pmr::map<irr::core::vector3df, irr::u16> points{&pointMemory};
};
