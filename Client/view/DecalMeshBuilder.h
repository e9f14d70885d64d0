#pragma once

#include "core/EngineRef.h"
#include "scene/CBatchingMesh.h"

#include <irrlicht.h>

#include <map>
#include <vector>

// Cuts a decal's mesh from the triangles of a selector that touch the decal's box.
//
// The box is mapped onto the unit cube and turned by the projection about the cube's
// centre; every triangle that is not wholly beyond one face of the cube is kept whole, and
// its corners get texture coordinates from their place in the cube, so the texture covers
// the cube's x-z square. Corners that meet (within the engine's tolerance) are stored once.
//
// The triangle buffer is kept between decals, so a bullet hole does not allocate room for
// the whole map's triangles each time.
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
    struct Cut
    {
        irr::core::matrix4 intoCube; // the box onto the unit cube, turned by the projection
        irr::scene::SMeshBuffer& buffer;
    };

    irr::s32 gather(irr::scene::ITriangleSelector* source, const irr::core::aabbox3df& box);
    // False when the triangle would overflow the buffer; then it and all after are left out.
    bool addTriangle(const irr::core::triangle3df& triangle, Cut& cut);
    irr::u16 vertexFor(const irr::core::vector3df& point, const irr::core::vector3df& normal,
                       irr::scene::SMeshBuffer& buffer);

    irr::scene::IMeshManipulator* manipulator;
    std::vector<irr::core::triangle3df> triangles;
    // Ordered by the engine's tolerant comparison, so corners within 0.000001 are one.
    std::map<irr::core::vector3df, irr::u16> points;
};
