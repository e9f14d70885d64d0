/*
 * Implements the slow edge-collapse simplifier that the tests use as a model. The constructor
 * copies each vertex's position and texture coordinates and builds triangles that register
 * themselves with their corners. It then sums per-vertex quadrics and makes one Edge per vertex
 * pair, priced after all edges exist. contract scans for the cheapest edge and collapses it: from
 * dies, to moves to the midpoint, and every edge touching either end is re-pointed, deduplicated
 * and repriced. getResult renumbers the live vertices in their original order.
 */
#include "ReferenceSimplifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

using namespace irr;

namespace
{

// Writes p p^T times weight as a row-major 4 x 4 matrix.
void outer(f32 out[16], const f32 p[4], f32 weight)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] = p[i] * p[j] * weight;
}

// The normal is left unnormalized: its length is twice the triangle's area.
core::vector3df normalOf(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
    return (b - a).crossProduct(c - a);
}

// NaN sorts last, as in the product.
f32 scanCost(f32 cost)
{
    // Because the scan uses strict <, a NaN edge is chosen only when every remaining cost is
    // infinite or NaN.
    return std::isnan(cost) ? std::numeric_limits<f32>::infinity() : cost;
}

} // namespace

ReferenceSimplifier::Triangle::Triangle(Vertex* a, Vertex* b, Vertex* d)
{
    c[0] = a;
    c[1] = b;
    c[2] = d;
    // Adds itself to each corner's list at most once.
    for (Vertex* v : c)
        if (std::find(v->tris.begin(), v->tris.end(), this) == v->tris.end())
            v->tris.push_back(this);
}

ReferenceSimplifier::Triangle::~Triangle()
{
    // Leaves the lists of all three corners, so deleting a triangle updates its vertices.
    for (Vertex* v : c)
        v->removeTriangle(this);
}

void ReferenceSimplifier::Triangle::replaceVertex(Vertex* from, Vertex* to)
{
    // Only the first corner equal to from is replaced.
    from->removeTriangle(this);
    for (Vertex*& v : c)
        if (v == from)
        {
            v = to;
            break;
        }
    if (alive && std::find(to->tris.begin(), to->tris.end(), this) == to->tris.end())
        to->tris.push_back(this);
}

void ReferenceSimplifier::Vertex::removeTriangle(Triangle* t)
{
    auto it = std::find(tris.begin(), tris.end(), t);
    if (it != tris.end())
        tris.erase(it);
}

// Each live face adds outer(p) weighted by half |n|, its area, where p = (n, -n·c0) uses the raw
// normal. For a cube face with legs of 2, |n| = 4 and the weight is 2, so a point 2 off the plane
// scores 2 × (4 × 2)^2 = 128.
void ReferenceSimplifier::Vertex::computeQuadric()
{
    std::memset(q, 0, sizeof(q));
    for (Triangle* t : tris)
    {
        if (!t->alive)
            continue;
        const core::vector3df n = normalOf(t->c[0]->pos, t->c[1]->pos, t->c[2]->pos);
        const f32 p[4] = {n.X, n.Y, n.Z, -n.dotProduct(t->c[0]->pos)};
        f32 face[16];
        outer(face, p, n.getLength() * 0.5f);
        for (int k = 0; k < 16; ++k)
            q[k] += face[k];
    }
}

void ReferenceSimplifier::Edge::collectTriangles()
{
    // Keeps the live triangles around from that also hold to: two for an inner edge, one for a
    // border edge.
    tris.clear();
    for (Triangle* t : from->tris)
        if (t->alive && t->has(from) && t->has(to))
            tris.push_back(t);
}

std::wstring ReferenceSimplifier::Edge::getKey() const
{
    // The key ignores direction: both 4->6 and 6->4 give "4;6".
    const u32 a = std::min(from->id, to->id);
    const u32 b = std::max(from->id, to->id);
    return std::to_wstring(a) + L";" + std::to_wstring(b);
}

bool ReferenceSimplifier::Edge::valid() const
{
    return from && to && from->alive && to->alive && from != to && !tris.empty();
}

ReferenceSimplifier::ReferenceSimplifier(scene::IMeshBuffer* buffer) : source(buffer)
{
    const video::S3DVertex* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
    const u32 pitch = video::getVertexPitchFromType(buffer->getVertexType());
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
    {
        const video::S3DVertex* record =
            reinterpret_cast<const video::S3DVertex*>(reinterpret_cast<const u8*>(v) + i * pitch);
        auto vertex = std::make_unique<Vertex>();
        vertex->id = i;
        vertex->pos = record->Pos;
        vertex->uv = record->TCoords;
        vertices.push_back(std::move(vertex));
    }
    const u16* idx = buffer->getIndices();
    // The i + 2 bound ignores a trailing partial triangle.
    for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
        triangles.push_back(
            new Triangle(vertices[idx[i]].get(), vertices[idx[i + 1]].get(), vertices[idx[i + 2]].get()));
    // Quadrics are summed only after every triangle has joined its corners.
    for (auto& vertex : vertices)
        vertex->computeQuadric();

    std::map<std::wstring, Edge*> known;
    for (Triangle* t : triangles)
    {
        for (int s = 0; s < 3; ++s)
        {
            // Edges are made in triangle order, then side order. Cube triangle (0,4,6) gives 0->4,
            // 4->6 and 6->0 first, and the scan breaks ties by this order.
            Edge probe;
            probe.from = t->c[s];
            probe.to = t->c[(s + 1) % 3];
            if (known.count(probe.getKey()))
                continue;
            Edge* e = new Edge(probe);
            e->collectTriangles();
            known[e->getKey()] = e;
            edges.push_back(e);
        }
    }
    // Pricing depends on order because each border edge adds its penalty to both ends as it is
    // priced. The quad's 0->1 comes first, while only its own plane x = 0 is present, so it costs
    // 0. Later border edges see that earlier penalty.
    for (Edge* e : edges)
        computeQuadricCost(e);
}

ReferenceSimplifier::~ReferenceSimplifier()
{
    for (Edge* e : edges)
        delete e;
    for (Triangle* t : triangles)
        delete t;
}

void ReferenceSimplifier::computeQuadricCost(Edge* e)
{
    // For a border edge, a plane through the edge and upright to its face is normalized and added
    // with weight 1000 to both end quadrics.
    if (e->tris.size() == 1)
    {
        Triangle* t = e->tris[0];
        const core::vector3df n = normalOf(t->c[0]->pos, t->c[1]->pos, t->c[2]->pos);
        core::vector3df p = (e->from->pos - e->to->pos).crossProduct(n);
        p.normalize();
        const f32 plane[4] = {p.X, p.Y, p.Z, -p.dotProduct(e->from->pos)};
        f32 penalty[16];
        outer(penalty, plane, 1000.0f);
        for (int k = 0; k < 16; ++k)
            e->from->q[k] += penalty[k];
        for (int k = 0; k < 16; ++k)
            e->to->q[k] += penalty[k];
    }
    f32 sum[16];
    for (int k = 0; k < 16; ++k)
        sum[k] = e->from->q[k] + e->to->q[k];
    // The cost is x^T (Qfrom + Qto) x at to's current position, not at the midpoint the collapse
    // uses.
    const f32 x[4] = {e->to->pos.X, e->to->pos.Y, e->to->pos.Z, 1.0f};
    f32 result = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        f32 row = 0.0f;
        for (int j = 0; j < 4; ++j)
            row += sum[i * 4 + j] * x[j];
        result += x[i] * row;
    }
    e->cost = result;
}

void ReferenceSimplifier::contract(u32 target)
{
    while (triangles.size() > target && !edges.empty())
    {
        size_t best = 0;
        // Strict < keeps the earliest of equally cheap edges.
        for (size_t i = 1; i < edges.size(); ++i)
            if (scanCost(edges[i]->cost) < scanCost(edges[best]->cost))
                best = i;
        Edge* e = edges[best];
        edges.erase(edges.begin() + best);
        collapse(e);
    }
}

void ReferenceSimplifier::collapse(Edge* e)
{
    // An edge that has degenerated is counted and thrown away without changing the mesh.
    if (!e->valid())
    {
        ++invalidEdges;
        delete e;
        return;
    }
    Vertex* from = e->from;
    Vertex* to = e->to;
    from->alive = false;
    to->pos = (from->pos + to->pos) * 0.5f;
    to->uv = (from->uv + to->uv) * 0.5f;
    // The list is copied because replaceVertex edits from->tris during the loop.
    const std::vector<Triangle*> fromTris = from->tris;
    for (Triangle* t : fromTris)
        t->replaceVertex(from, to);
    // The list is copied because each Triangle destructor edits vertex lists.
    const std::vector<Triangle*> dying = e->tris;
    for (Triangle* t : dying)
    {
        t->alive = false;
        triangles.erase(std::find(triangles.begin(), triangles.end(), t));
        delete t;
    }
    // to's quadric is rebuilt from its faces alone. Border penalties return as the loop below
    // reprices border edges at to.
    to->computeQuadric();

    std::set<std::wstring> met;
    for (size_t i = 0; i < edges.size();)
    {
        Edge* x = edges[i];
        // Edges that touch neither end keep their cost.
        if (x->from != from && x->to != from && x->from != to && x->to != to)
        {
            ++i;
            continue;
        }
        if (x->from == from)
            x->from = to;
        else if (x->to == from)
            x->to = to;
        x->collectTriangles();
        const std::wstring key = x->getKey();
        // The first edge with a given key survives. Later duplicates, and edges left with no
        // shared live triangle, are deleted.
        if (!x->valid() || met.count(key))
        {
            edges.erase(edges.begin() + i);
            delete x;
            continue;
        }
        met.insert(key);
        computeQuadricCost(x);
        ++i;
    }
    delete e;
}

ReferenceSimplifier::Result ReferenceSimplifier::getResult()
{
    Result result;
    u32 next = 0;
    for (auto& v : vertices)
    {
        // A vertex with no triangle left is dropped from the output.
        if (v->tris.empty())
            v->alive = false;
        if (!v->alive)
            continue;
        // Ids are overwritten with compact output indices, which the index loop below reads.
        v->id = next++;
        result.positions.push_back(v->pos);
        result.tcoords.push_back(v->uv);
    }
    for (Triangle* t : triangles)
        for (Vertex* v : t->c)
            result.indices.push_back(v->id);
    return result;
}
