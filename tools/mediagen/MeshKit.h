#pragma once

#include "B3DWriter.h"

#include <irrlicht.h>

#include <vector>

namespace mediagen
{

using Vec3 = irr::core::vector3df;

// Builds the mesh of a B3DWriter from simple solids. Every triangle is emitted clockwise
// seen from outside (the engine's front face), checked against the intended outward
// normal, so callers never think about winding. Texture coordinates are box-projected
// from model-space positions (camouflage runs on across parts) unless a primitive has its
// own mapping (track belt, wheel discs, foliage cards).
class MeshKit
{
public:
    explicit MeshKit(B3DWriter& target);

    // Following primitives go into the TRIS chunk of this brush (created on first use,
    // so material order = order of first use).
    void useBrush(int brush);
    // World units per texture repeat of the box projection.
    void setUvScale(float unitsPerRepeat) { uvScale = unitsPerRepeat; }
    // Model-space point where the box projection has texture coordinate (0, 0).
    void setUvOrigin(const Vec3& origin) { uvOrigin = origin; }
    // Placement of the following primitives (translation, then rotation in degrees).
    void setPlacement(const Vec3& translation, const Vec3& rotationDegrees = Vec3(0, 0, 0));
    void resetPlacement() { setPlacement(Vec3(0, 0, 0)); }

    // A flat convex polygon; `outward` tells the front side.
    void face(const std::vector<Vec3>& points, const Vec3& outward);
    void box(const Vec3& min, const Vec3& max);
    void bevelBox(const Vec3& min, const Vec3& max, float bevel);
    // Cylinder or cone (r1 = 0 still keeps a tiny tip ring) from `from` to `to`.
    void cylinder(const Vec3& from, const Vec3& to, float r0, float r1, int sides, bool capFrom = true,
                  bool capTo = true);
    // A closed solid through rings of equal point count (each a convex polygon), capped
    // at both ends: lofts, prisms and extrusions.
    void loft(const std::vector<std::vector<Vec3>>& rings, bool smoothSides = false);
    // Extrudes a convex profile given in the (z, y) plane along X from x0 to x1.
    void extrudeX(const std::vector<irr::core::vector2df>& profileZY, float x0, float x1);
    // A road wheel with its axle along X: tyre, rim disc inset and hub. Caps map the whole
    // texture as a disc.
    void wheel(const Vec3& centre, float radius, float width, int sides);
    // A closed track belt around `pathZY` (convex loop in the (z, y) plane), `width` wide
    // across X around xCentre, `thickness` thick; v runs along the belt (repeat per vRepeat units).
    void trackBelt(float xCentre, float width, float thickness, const std::vector<irr::core::vector2df>& pathZY,
                   float vRepeat);
    // `count` vertical cards through the Y axis, two-sided with shared vertices, normals up
    // (foliage gets even light); the texture is mapped once per card.
    void crossedQuads(float width, float height, int count);

    size_t triangleCount() const;

private:
    uint32_t vertex(const Vec3& p, const Vec3& n, float u, float v);
    void boxUv(const Vec3& p, const Vec3& n, float& u, float& v) const;
    void triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward);
    Vec3 place(const Vec3& p) const;
    Vec3 turn(const Vec3& n) const;
    B3DSurface& surface();

    B3DWriter& out;
    int brush = -1;
    float uvScale = 2.0f;
    Vec3 uvOrigin{0, 0, 0};
    irr::core::matrix4 placement;
};

// A circle in the (z, y) plane: centre (X = z, Y = y) and radius.
struct CircleZY
{
    float z;
    float y;
    float radius;
};
// The loop a belt takes around wheels: convex hull of the sampled circles, ordered so
// the loop runs front-bottom to back along the ground.
std::vector<irr::core::vector2df> beltAround(const std::vector<CircleZY>& circles, int samplesPerCircle);

} // namespace mediagen
