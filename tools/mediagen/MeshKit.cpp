/*
 * MeshKit appends geometry to a B3DWriter. Vertices go into one shared list, and triangle indices
 * go into the surface of the current brush, which is created on first use. Each shape helper
 * builds points in local space and passes them through the placement set by setPlacement. It gives
 * each vertex a normal and box-projected UVs, then emits triangles whose winding is flipped as
 * needed to face a given outward direction. Brush and placement persist across calls, so callers
 * set them before each part. beltAround produces the closed outline that trackBelt follows.
 */
#include "MeshKit.h"

#include <algorithm>
#include <cmath>

namespace mediagen
{

using irr::core::vector2df;

namespace
{

constexpr float kPi = 3.14159265358979f;

// A degenerate triangle (coincident or collinear points) gets +Y instead of a normalised zero
// vector.
Vec3 normalOf(const Vec3& a, const Vec3& b, const Vec3& c)
{
    Vec3 n = (b - a).crossProduct(c - a);
    return n.getLength() > 1e-12f ? n.normalize() : Vec3(0, 1, 0);
}

// An empty list returns the zero vector instead of dividing by zero.
Vec3 centroid(const std::vector<Vec3>& points)
{
    Vec3 sum(0, 0, 0);
    for (const Vec3& p : points)
        sum += p;
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

// Two unit vectors perpendicular to `axis` and to each other.
void basis(const Vec3& axis, Vec3& side, Vec3& up)
{
    // Crossing with a helper nearly parallel to the axis would give an almost zero vector, so X
    // replaces Y once |axis.Y| reaches 0.9.
    Vec3 helper = std::fabs(axis.Y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    side = helper.crossProduct(axis).normalize();
    up = axis.crossProduct(side).normalize();
}

} // namespace

// Holds a reference, so the writer must outlive the kit.
MeshKit::MeshKit(B3DWriter& target) : out(target) {}

void MeshKit::useBrush(int newBrush)
{
    brush = newBrush;
}

// Linear search for the current brush's surface. Callers use the returned reference at once,
// because a later push_back can move the surfaces.
B3DSurface& MeshKit::surface()
{
    for (B3DSurface& s : out.surfaces)
        if (s.brush == brush)
            return s;
    out.surfaces.push_back(B3DSurface{brush, {}});
    return out.surfaces.back();
}

// Resets first, so each placement is absolute rather than added to the previous one.
void MeshKit::setPlacement(const Vec3& translation, const Vec3& rotationDegrees)
{
    placement.makeIdentity();
    placement.setRotationDegrees(rotationDegrees);
    placement.setTranslation(translation);
}

Vec3 MeshKit::place(const Vec3& p) const
{
    Vec3 r = p;
    placement.transformVect(r);
    return r;
}

// Rotation only, renormalised, for normals and outward directions. place also translates and is
// for positions.
Vec3 MeshKit::turn(const Vec3& n) const
{
    Vec3 r = n;
    placement.rotateVect(r);
    return r.normalize();
}

// Projects onto the plane the normal faces most, with ties going to X and then Y. For example, n =
// (0, 1, 0) gives u = p.X and v = p.Z. Callers pass placed positions, so UVs follow the position
// relative to uvOrigin, divided by uvScale. The side projections negate Y so that v runs
// downwards.
void MeshKit::boxUv(const Vec3& position, const Vec3& n, float& u, float& v) const
{
    Vec3 p = position - uvOrigin;
    float ax = std::fabs(n.X), ay = std::fabs(n.Y), az = std::fabs(n.Z);
    if (ax >= ay && ax >= az)
    {
        u = p.Z;
        v = -p.Y;
    }
    else if (ay >= az)
    {
        u = p.X;
        v = p.Z;
    }
    else
    {
        u = p.X;
        v = -p.Y;
    }
    u /= uvScale;
    v /= uvScale;
}

// Appends without merging duplicates, so each face keeps its own vertices and normals and returns
// the new index.
uint32_t MeshKit::vertex(const Vec3& p, const Vec3& n, float u, float v)
{
    B3DVertex vert;
    vert.pos[0] = p.X;
    vert.pos[1] = p.Y;
    vert.pos[2] = p.Z;
    vert.normal[0] = n.X;
    vert.normal[1] = n.Y;
    vert.normal[2] = n.Z;
    vert.uv[0] = u;
    vert.uv[1] = v;
    out.vertices.push_back(vert);
    return static_cast<uint32_t>(out.vertices.size() - 1);
}

// Compares the winding's geometric normal with outward and swaps b and c if they point apart.
// outward must be in the same placed space as the vertices. A dot product of exactly zero keeps
// the given order.
void MeshKit::triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward)
{
    auto pos = [this](uint32_t i) {
        const B3DVertex& v = out.vertices[i];
        return Vec3(v.pos[0], v.pos[1], v.pos[2]);
    };
    Vec3 n = (pos(b) - pos(a)).crossProduct(pos(c) - pos(a));
    if (n.dotProduct(outward) < 0)
        std::swap(b, c);
    B3DSurface& s = surface();
    s.indices.insert(s.indices.end(), {a, b, c});
}

// Fewer than three points draw nothing. One flat normal from the first three placed points,
// flipped to agree with the turned outward, is used for every vertex. The polygon is split as a
// fan from its first point, so n points give n - 2 triangles.
void MeshKit::face(const std::vector<Vec3>& points, const Vec3& outward)
{
    if (points.size() < 3)
        return;
    std::vector<Vec3> placed;
    for (const Vec3& p : points)
        placed.push_back(place(p));
    Vec3 dir = turn(outward);
    Vec3 n = normalOf(placed[0], placed[1], placed[2]);
    if (n.dotProduct(dir) < 0)
        n = -n;
    std::vector<uint32_t> ids;
    for (const Vec3& p : placed)
    {
        float u, v;
        boxUv(p, n, u, v);
        ids.push_back(vertex(p, n, u, v));
    }
    for (size_t i = 1; i + 1 < ids.size(); ++i)
        triangle(ids[0], ids[i], ids[i + 1], n);
}

// A zero bevel makes bevelBox return after the six main faces.
void MeshKit::box(const Vec3& lo, const Vec3& hi)
{
    bevelBox(lo, hi, 0.0f);
}

// Draws six faces, each pulled in by bevel along its two other axes, then 12 edge strips joining
// neighbouring faces, then 8 corner triangles. For example, with lo 0, hi 2 and bevel 0.25, the +X
// face lies at x = 2 with y and z in [0.25, 1.75].
void MeshKit::bevelBox(const Vec3& lo, const Vec3& hi, float bevel)
{
    Vec3 centre = (lo + hi) * 0.5f;
    Vec3 half = (hi - lo) * 0.5f;
    // Point of corner (sx, sy, sz) on the face across `axis`: pulled in along the others.
    auto corner = [&](int sx, int sy, int sz, int axis) {
        Vec3 p(sx * half.X, sy * half.Y, sz * half.Z);
        if (axis != 0)
            p.X -= sx * bevel;
        if (axis != 1)
            p.Y -= sy * bevel;
        if (axis != 2)
            p.Z -= sz * bevel;
        return centre + p;
    };
    const int signs[2] = {-1, 1};
    for (int s : signs)
    {
        face({corner(s, -1, -1, 0), corner(s, 1, -1, 0), corner(s, 1, 1, 0), corner(s, -1, 1, 0)}, Vec3(s, 0, 0));
        face({corner(-1, s, -1, 1), corner(1, s, -1, 1), corner(1, s, 1, 1), corner(-1, s, 1, 1)}, Vec3(0, s, 0));
        face({corner(-1, -1, s, 2), corner(1, -1, s, 2), corner(1, 1, s, 2), corner(-1, 1, s, 2)}, Vec3(0, 0, s));
    }
    if (bevel <= 0.0f)
        return;
    for (int a : signs)
        for (int b : signs)
        {
            face({corner(-1, a, b, 1), corner(1, a, b, 1), corner(1, a, b, 2), corner(-1, a, b, 2)}, Vec3(0, a, b));
            face({corner(a, -1, b, 0), corner(a, 1, b, 0), corner(a, 1, b, 2), corner(a, -1, b, 2)}, Vec3(a, 0, b));
            face({corner(a, b, -1, 0), corner(a, b, 1, 0), corner(a, b, 1, 1), corner(a, b, -1, 1)}, Vec3(a, b, 0));
        }
    for (int x : signs)
        for (int y : signs)
            for (int z : signs)
                face({corner(x, y, z, 0), corner(x, y, z, 1), corner(x, y, z, 2)}, Vec3(x, y, z));
}

// Builds rings of `sides` points at both ends. r1 is kept at least 0.002, so a pointed cone still
// has a real ring at its tip. Each side quad gets its own four vertices.
void MeshKit::cylinder(const Vec3& from, const Vec3& to, float r0, float r1, int sides, bool capFrom, bool capTo)
{
    Vec3 axis = (to - from).normalize();
    Vec3 side, up;
    basis(axis, side, up);
    r1 = std::max(r1, 0.002f);
    std::vector<Vec3> ringA, ringB;
    for (int i = 0; i < sides; ++i)
    {
        float angle = 2 * kPi * i / sides;
        Vec3 radial = side * std::cos(angle) + up * std::sin(angle);
        ringA.push_back(from + radial * r0);
        ringB.push_back(to + radial * r1);
    }
    // Smooth sides: the slant of a cone tilts its normals towards the narrow end.
    float slope = (r0 - r1) / (to - from).getLength();
    for (int i = 0; i < sides; ++i)
    {
        int j = (i + 1) % sides;
        Vec3 quad[4] = {ringA[i], ringA[j], ringB[j], ringB[i]};
        uint32_t ids[4];
        for (int k = 0; k < 4; ++k)
        {
            Vec3 radial = ((k == 0 || k == 3) ? ringA[i] - from : ringA[j] - from).normalize();
            Vec3 n = turn((radial + axis * slope).normalize());
            Vec3 p = place(quad[k]);
            float u, v;
            boxUv(p, n, u, v);
            ids[k] = vertex(p, n, u, v);
        }
        // The direction from the axis start to the midpoint of the quad's first-ring edge is used
        // only to choose the winding.
        Vec3 outward = turn(((ringA[i] + ringA[j]) * 0.5f - from).normalize());
        triangle(ids[0], ids[1], ids[2], outward);
        triangle(ids[0], ids[2], ids[3], outward);
    }
    // Caps pass local-space rings because face applies the placement itself.
    if (capFrom)
        face(ringA, -axis);
    if (capTo)
        face(ringB, axis);
}

// Joins each ring to the next using rings[0]'s point count for every ring, so point i of one ring
// pairs with point i of the next. Each quad's outward direction runs from the midpoint of the two
// ring centroids to the quad's centroid. Flat sides are two faces per quad, and smooth sides take
// per-vertex normals pointing away from the vertex's own ring centre. Fewer than two rings draw
// nothing, and both end rings are capped facing away from their neighbour.
void MeshKit::loft(const std::vector<std::vector<Vec3>>& rings, bool smoothSides)
{
    if (rings.size() < 2)
        return;
    size_t count = rings[0].size();
    for (size_t r = 0; r + 1 < rings.size(); ++r)
    {
        Vec3 middle = (centroid(rings[r]) + centroid(rings[r + 1])) * 0.5f;
        for (size_t i = 0; i < count; ++i)
        {
            size_t j = (i + 1) % count;
            std::vector<Vec3> quad = {rings[r][i], rings[r][j], rings[r + 1][j], rings[r + 1][i]};
            Vec3 outward = centroid(quad) - middle;
            if (!smoothSides)
            {
                face({quad[0], quad[1], quad[2]}, outward);
                face({quad[0], quad[2], quad[3]}, outward);
                continue;
            }
            uint32_t ids[4];
            for (int k = 0; k < 4; ++k)
            {
                Vec3 ringCentre = centroid(k < 2 ? rings[r] : rings[r + 1]);
                Vec3 n = turn((quad[k] - ringCentre).normalize());
                Vec3 p = place(quad[k]);
                float u, v;
                boxUv(p, n, u, v);
                ids[k] = vertex(p, n, u, v);
            }
            Vec3 dir = turn(outward);
            triangle(ids[0], ids[1], ids[2], dir);
            triangle(ids[0], ids[2], ids[3], dir);
        }
    }
    face(rings.front(), centroid(rings.front()) - centroid(rings[1]));
    face(rings.back(), centroid(rings.back()) - centroid(rings[rings.size() - 2]));
}

// Each profile point's X becomes z and its Y becomes y, copied at x0 and x1. The loft makes a
// prism capped at both ends.
void MeshKit::extrudeX(const std::vector<vector2df>& profileZY, float x0, float x1)
{
    std::vector<Vec3> a, b;
    for (const vector2df& p : profileZY)
    {
        a.push_back(Vec3(x0, p.Y, p.X));
        b.push_back(Vec3(x1, p.Y, p.X));
    }
    loft({a, b});
}

// The axle runs along X. The tyre band is at full radius, and each side has a disc at 0.82 radius
// inset by min(0.06, width * 0.2). For example, width 0.5 gives 0.06 and width 0.2 gives 0.04.
// Side walls join the band to the discs.
void MeshKit::wheel(const Vec3& c, float radius, float width, int sides)
{
    float half = width * 0.5f;
    float inset = std::min(0.06f, width * 0.2f);
    // Tyre band, then a slightly inset disc on each side with a hub boss.
    std::vector<Vec3> outerL, outerR, innerL, innerR;
    for (int i = 0; i < sides; ++i)
    {
        float angle = 2 * kPi * i / sides;
        Vec3 radial(0, std::sin(angle), std::cos(angle));
        outerL.push_back(c + Vec3(-half, 0, 0) + radial * radius);
        outerR.push_back(c + Vec3(half, 0, 0) + radial * radius);
        innerL.push_back(c + Vec3(-half + inset, 0, 0) + radial * radius * 0.82f);
        innerR.push_back(c + Vec3(half - inset, 0, 0) + radial * radius * 0.82f);
    }
    for (int i = 0; i < sides; ++i)
    {
        int j = (i + 1) % sides;
        Vec3 radial = ((outerL[i] + outerL[j]) * 0.5f - (c + Vec3(-half, 0, 0))).normalize();
        uint32_t ids[4];
        Vec3 quad[4] = {outerL[i], outerL[j], outerR[j], outerR[i]};
        for (int k = 0; k < 4; ++k)
        {
            // The normal points from the axle point with the same x out to the vertex. The tyre's
            // v runs from 0 to 1 once around the wheel.
            Vec3 n = turn((quad[k] - Vec3(quad[k].X, c.Y, c.Z)).normalize());
            ids[k] =
                vertex(place(quad[k]), n, k < 2 ? 0.0f : 0.1f, static_cast<float>(k == 1 || k == 2 ? j : i) / sides);
        }
        triangle(ids[0], ids[1], ids[2], turn(radial));
        triangle(ids[0], ids[2], ids[3], turn(radial));
        for (int s = 0; s < 2; ++s)
        {
            const std::vector<Vec3>& outer = s == 0 ? outerL : outerR;
            const std::vector<Vec3>& inner = s == 0 ? innerL : innerR;
            face({outer[i], outer[j], inner[j], inner[i]}, Vec3(s == 0 ? -1.0f : 1.0f, 0, 0) + radial * 0.5f);
        }
    }
    // Discs: the texture is mapped once across the disc.
    for (int s = 0; s < 2; ++s)
    {
        const std::vector<Vec3>& inner = s == 0 ? innerL : innerR;
        Vec3 n = turn(Vec3(s == 0 ? -1.0f : 1.0f, 0, 0));
        std::vector<uint32_t> ids;
        for (const Vec3& p : inner)
            ids.push_back(vertex(place(p), n, 0.5f + (p.Z - c.Z) / (2 * radius), 0.5f - (p.Y - c.Y) / (2 * radius)));
        for (size_t i = 1; i + 1 < ids.size(); ++i)
            triangle(ids[0], ids[i], ids[i + 1], n);
    }
}

// Follows a closed ZY path. Each point's normal is perpendicular to the line through its two
// neighbours, flipped to point away from the path's centre. Outer and inner surfaces lie half a
// thickness out and in, with side walls at both x edges.
void MeshKit::trackBelt(float xCentre, float width, float thickness, const std::vector<vector2df>& pathZY,
                        float vRepeat)
{
    size_t count = pathZY.size();
    vector2df middle(0, 0);
    for (const vector2df& p : pathZY)
        middle += p;
    middle /= static_cast<float>(count);
    // Outward normal at each path point (average of the neighbouring segment normals).
    std::vector<vector2df> normals(count);
    for (size_t i = 0; i < count; ++i)
    {
        vector2df tangent = pathZY[(i + 1) % count] - pathZY[(i + count - 1) % count];
        vector2df n(tangent.Y, -tangent.X);
        n.normalize();
        if (n.dotProduct(pathZY[i] - middle) < 0)
            n = -n;
        normals[i] = n;
    }
    float x0 = xCentre - width * 0.5f, x1 = xCentre + width * 0.5f;
    float half = thickness * 0.5f;
    float travelled = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        size_t j = (i + 1) % count;
        float step = (pathZY[j] - pathZY[i]).getLength();
        // v counts path length in units of vRepeat. For example, a 0.5-long first segment with
        // vRepeat 0.25 spans v 0 to 2.
        float v0 = travelled / vRepeat, v1 = (travelled + step) / vRepeat;
        travelled += step;
        for (int layer = 0; layer < 2; ++layer)
        {
            float offset = layer == 0 ? half : -half;
            vector2df pi = pathZY[i] + normals[i] * offset, pj = pathZY[j] + normals[j] * offset;
            Vec3 ni = turn(Vec3(0, normals[i].Y, normals[i].X) * (layer == 0 ? 1.0f : -1.0f));
            Vec3 nj = turn(Vec3(0, normals[j].Y, normals[j].X) * (layer == 0 ? 1.0f : -1.0f));
            uint32_t a = vertex(place(Vec3(x0, pi.Y, pi.X)), ni, 0, v0);
            uint32_t b = vertex(place(Vec3(x1, pi.Y, pi.X)), ni, 1, v0);
            uint32_t c = vertex(place(Vec3(x1, pj.Y, pj.X)), nj, 1, v1);
            uint32_t d = vertex(place(Vec3(x0, pj.Y, pj.X)), nj, 0, v1);
            // On the inner layer the normals are negated, so the inner surface faces into the
            // belt.
            triangle(a, b, c, ni + nj);
            triangle(a, c, d, ni + nj);
        }
        vector2df oi = pathZY[i] + normals[i] * half, oj = pathZY[j] + normals[j] * half;
        vector2df ii = pathZY[i] - normals[i] * half, ij = pathZY[j] - normals[j] * half;
        for (float x : {x0, x1})
        {
            Vec3 n = turn(Vec3(x == x0 ? -1.0f : 1.0f, 0, 0));
            uint32_t a = vertex(place(Vec3(x, oi.Y, oi.X)), n, 0.0f, v0);
            uint32_t b = vertex(place(Vec3(x, oj.Y, oj.X)), n, 0.0f, v1);
            uint32_t c = vertex(place(Vec3(x, ij.Y, ij.X)), n, 0.08f, v1);
            // The side walls take a narrow strip of the texture, u from 0 to 0.08.
            uint32_t d = vertex(place(Vec3(x, ii.Y, ii.X)), n, 0.08f, v0);
            triangle(a, b, c, n);
            triangle(a, c, d, n);
        }
    }
}

void MeshKit::crossedQuads(float width, float height, int count)
{
    Vec3 up = turn(Vec3(0, 1, 0));
    for (int q = 0; q < count; ++q)
    {
        float angle = kPi * q / count + 0.3f;
        Vec3 along(std::cos(angle) * width * 0.5f, 0, std::sin(angle) * width * 0.5f);
        Vec3 facing(-along.Z, 0, along.X);
        uint32_t a = vertex(place(-along), up, 0, 1);
        uint32_t b = vertex(place(along), up, 1, 1);
        uint32_t c = vertex(place(along + Vec3(0, height, 0)), up, 1, 0);
        uint32_t d = vertex(place(-along + Vec3(0, height, 0)), up, 0, 0);
        Vec3 front = turn(facing);
        triangle(a, b, c, front);
        triangle(a, c, d, front);
        triangle(a, b, c, -front);
        triangle(a, c, d, -front);
    }
}

// Both windings of crossed quads count as separate triangles.
size_t MeshKit::triangleCount() const
{
    size_t total = 0;
    for (const B3DSurface& s : out.surfaces)
        total += s.indices.size() / 3;
    return total;
}

// Samples each circle at half-step angles; one circle with 4 samples gives points at 45, 135, 225
// and 315 degrees. The convex hull of all samples, with Z on the first axis and Y on the second,
// is the belt's path. Popping on cross <= 0 drops collinear points.
std::vector<vector2df> beltAround(const std::vector<CircleZY>& circles, int samplesPerCircle)
{
    std::vector<vector2df> points;
    for (const CircleZY& c : circles)
        for (int i = 0; i < samplesPerCircle; ++i)
        {
            float angle = 2 * kPi * (i + 0.5f) / samplesPerCircle;
            points.push_back(vector2df(c.z + std::cos(angle) * c.radius, c.y + std::sin(angle) * c.radius));
        }
    // Monotone-chain convex hull.
    std::sort(points.begin(), points.end(),
              [](const vector2df& a, const vector2df& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    auto cross = [](const vector2df& o, const vector2df& a, const vector2df& b) {
        return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
    };
    std::vector<vector2df> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // t = k + 1 stops the upper chain from popping points of the finished lower chain.
    for (size_t i = points.size() - 1, t = k + 1; i-- > 0;)
    {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // Both chains end on the starting point, so the final duplicate is dropped.
    hull.resize(k - 1);
    return hull;
}

} // namespace mediagen
