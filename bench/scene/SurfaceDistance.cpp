/*
 * Measures how far a simplified mesh strays from the original, in one direction only. Each vertex
 * of the simplified mesh, and a fixed number of points scattered over its surface in proportion to
 * triangle area, is matched to its nearest point on the original. The original's triangles are
 * filed into a square grid over x and z, and each query searches rings of cells outward from its
 * own cell. The mean and maximum are divided by the original's bounding-box diagonal.
 */
#include "SurfaceDistance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

struct V3
{
    double x, y, z;
};

V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
double dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
V3 closestOnTriangle(V3 p, V3 a, V3 b, V3 c)
{
    // Tests p against the triangle's regions in turn: corner a, corner b, edge ab, corner c, edge
    // ac, edge bc, and last the interior. Each edge case returns p's projection clamped to that
    // edge.
    const V3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const V3 bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const V3 cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va + vb + vc is proportional to the triangle's area, so vb and vc over that sum are the
    // weights of b and c.
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

class TriangleGrid
{
public:
    TriangleGrid(const std::vector<float>& positions, const std::vector<unsigned>& indices)
        : pos(positions), idx(indices)
    {
        lo = hi = vertex(0);
        for (size_t v = 0; v < pos.size() / 3; ++v)
        {
            const V3 p = vertex(static_cast<unsigned>(v));
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // Each side has about half the square root of the triangle count in cells: 10,082
        // triangles give int(100.4 / 2) = 50, so 50 x 50 cells of a few triangles each.
        cells = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(idx.size() / 3)) / 2));
        // The cells are square, sized by the larger of the x and z extents, and y plays no part in
        // the grid. The 1e-9 keeps the size above zero when the mesh is flat in x and z.
        size = std::max((hi.x - lo.x), (hi.z - lo.z)) / cells + 1e-9;
        buckets.resize(static_cast<size_t>(cells) * cells);
        for (unsigned t = 0; t < idx.size() / 3; ++t)
        {
            const V3 a = vertex(idx[t * 3]), b = vertex(idx[t * 3 + 1]), c = vertex(idx[t * 3 + 2]);
            // A triangle goes into every cell its x–z bounding box touches. It can therefore be
            // tested more than once in one query, which costs time but does not change the result.
            const int x0 = cell(std::min({a.x, b.x, c.x}) - lo.x), x1 = cell(std::max({a.x, b.x, c.x}) - lo.x);
            const int z0 = cell(std::min({a.z, b.z, c.z}) - lo.z), z1 = cell(std::max({a.z, b.z, c.z}) - lo.z);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    buckets[static_cast<size_t>(z) * cells + x].push_back(t);
        }
    }

    double diagonal() const { return std::sqrt(dot(hi - lo, hi - lo)); }

    // Rings of cells around p until no unvisited cell can hold anything nearer.
    double distance(V3 p) const
    {
        const int cx = cell(p.x - lo.x), cz = cell(p.z - lo.z);
        double best = 1e300;
        for (int ring = 0; ring <= cells; ++ring)
        {
            // Cells of ring r lie at least (r − 1) x size from p horizontally, and that gap bounds
            // the 3D distance from below. Once it exceeds the best distance so far, no farther
            // ring can hold a nearer point.
            if (ring > 1 && (ring - 1) * size > best)
                break;
            for (int z = cz - ring; z <= cz + ring; ++z)
                for (int x = cx - ring; x <= cx + ring; ++x)
                {
                    // Only the border of the (2r + 1)-square belongs to ring r; the inner cells
                    // were searched on earlier rings.
                    if (std::max(std::abs(z - cz), std::abs(x - cx)) != ring || x < 0 || z < 0 || x >= cells ||
                        z >= cells)
                        continue;
                    for (unsigned t : buckets[static_cast<size_t>(z) * cells + x])
                    {
                        const V3 q =
                            closestOnTriangle(p, vertex(idx[t * 3]), vertex(idx[t * 3 + 1]), vertex(idx[t * 3 + 2]));
                        best = std::min(best, std::sqrt(dot(q - p, q - p)));
                    }
                }
        }
        return best;
    }

private:
    V3 vertex(unsigned v) const { return {pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2]}; }
    // Clamped, so a simplified vertex lying outside the original's box still maps to an edge cell.
    int cell(double offset) const { return std::clamp(static_cast<int>(offset / size), 0, cells - 1); }

    const std::vector<float>& pos;
    const std::vector<unsigned>& idx;
    V3 lo{}, hi{};
    int cells = 1;
    double size = 1;
    std::vector<std::vector<unsigned>> buckets;
};

// A small fixed generator so that every run samples the same points.
double nextUnit(uint64_t& state)
{
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits of the state, divided by 2^53, give a double in [0, 1).
    return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
}

} // namespace

SurfaceDistance measureSurfaceDistance(const std::vector<float>& originalPositions,
                                       const std::vector<unsigned>& originalIndices,
                                       const std::vector<float>& simplifiedPositions,
                                       const std::vector<unsigned>& simplifiedIndices, int samples)
{
    TriangleGrid grid(originalPositions, originalIndices);
    auto vertex = [&](unsigned v) {
        return V3{simplifiedPositions[v * 3], simplifiedPositions[v * 3 + 1], simplifiedPositions[v * 3 + 2]};
    };
    const size_t triangles = simplifiedIndices.size() / 3;
    // Running totals of area let a binary search pick a triangle with probability proportional to
    // its area.
    std::vector<double> cumulativeArea(triangles);
    double area = 0;
    for (size_t t = 0; t < triangles; ++t)
    {
        const V3 a = vertex(simplifiedIndices[t * 3]), b = vertex(simplifiedIndices[t * 3 + 1]),
                 c = vertex(simplifiedIndices[t * 3 + 2]);
        const V3 n = cross(b - a, c - a);
        area += 0.5 * std::sqrt(dot(n, n));
        cumulativeArea[t] = area;
    }
    SurfaceDistance result;
    double sum = 0;
    int count = 0;
    auto measure = [&](V3 p) {
        const double d = grid.distance(p);
        sum += d;
        result.max = std::max(result.max, d);
        ++count;
    };
    for (size_t v = 0; v < simplifiedPositions.size() / 3; ++v)
        measure(vertex(static_cast<unsigned>(v)));
    uint64_t state = 12345;
    for (int s = 0; s < samples && triangles > 0; ++s)
    {
        const double pick = nextUnit(state) * area;
        const size_t t = std::lower_bound(cumulativeArea.begin(), cumulativeArea.end(), pick) - cumulativeArea.begin();
        double u = nextUnit(state), w = nextUnit(state);
        // When u + w is above 1 the point lies outside the triangle, so it is folded back: u 0.7,
        // w 0.6 become 0.3, 0.4. This keeps the samples uniform over the triangle.
        if (u + w > 1)
        {
            u = 1 - u;
            w = 1 - w;
        }
        const V3 a = vertex(simplifiedIndices[std::min(t, triangles - 1) * 3]);
        const V3 b = vertex(simplifiedIndices[std::min(t, triangles - 1) * 3 + 1]);
        const V3 c = vertex(simplifiedIndices[std::min(t, triangles - 1) * 3 + 2]);
        measure(a + (b - a) * u + (c - a) * w);
    }
    const double diagonal = grid.diagonal();
    // When nothing was measured the mean is 0 rather than a division by zero.
    result.mean = count ? sum / count / diagonal : 0;
    result.max /= diagonal;
    return result;
}
