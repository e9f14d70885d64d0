#include "scene/ProgressiveMeshBuffer.h"

#include "core/Logger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace irr
{
namespace scene
{

namespace
{

// The weight of a border's penalty plane: large enough that sliding along the border is
// cheap and leaving it is not.
const f32 BoundaryPenaltyWeight = 1000.0f;

// Vertex::mark of a vertex that is gone. Collapse numbers never reach it: each collapse
// removes a triangle.
const u32 Dead = ~0u;

// weight * p * p^T for the plane p = (a, b, c, d): element (i, j) is p[i] * p[j] * weight,
// stored as the upper triangle.
template <class Q> void planeQuadric(const f32 p[4], f32 weight, Q& q)
{
    q.m[0] = p[0] * p[0] * weight;
    q.m[1] = p[0] * p[1] * weight;
    q.m[2] = p[0] * p[2] * weight;
    q.m[3] = p[0] * p[3] * weight;
    q.m[4] = p[1] * p[1] * weight;
    q.m[5] = p[1] * p[2] * weight;
    q.m[6] = p[1] * p[3] * weight;
    q.m[7] = p[2] * p[2] * weight;
    q.m[8] = p[2] * p[3] * weight;
    q.m[9] = p[3] * p[3] * weight;
}

template <class Q> void clearQuadric(Q& q)
{
    std::memset(q.m, 0, sizeof(q.m));
}

template <class Q> void addQuadric(Q& sum, const Q& q)
{
    for (int k = 0; k < 10; ++k)
        sum.m[k] += q.m[k];
}

// (x, 1)^T Q (x, 1), summed row by row over the full matrix with the rounding of the plain
// 4x4 product: row i = ((Qi0 x + Qi1 y) + Qi2 z) + Qi3, then x row0 + y row1 + z row2 + row3,
// each sum starting from 0 as a loop would. Written out so no table lookup is left.
template <class Q> f32 quadricError(const Q& q, const core::vector3df& x)
{
    const f32* m = q.m;
    const f32 row0 = 0.0f + m[0] * x.X + m[1] * x.Y + m[2] * x.Z + m[3] * 1.0f;
    const f32 row1 = 0.0f + m[1] * x.X + m[4] * x.Y + m[5] * x.Z + m[6] * 1.0f;
    const f32 row2 = 0.0f + m[2] * x.X + m[5] * x.Y + m[7] * x.Z + m[8] * 1.0f;
    const f32 row3 = 0.0f + m[3] * x.X + m[6] * x.Y + m[8] * x.Z + m[9] * 1.0f;
    return 0.0f + x.X * row0 + x.Y * row1 + x.Z * row2 + 1.0f * row3;
}

// Insertion sort without repeats: the lists are a dozen values, where it beats std::sort.
void sortShortList(std::vector<u32>& list)
{
    size_t kept = 0;
    for (size_t k = 0; k < list.size(); ++k)
    {
        const u32 value = list[k];
        size_t at = kept;
        while (at > 0 && list[at - 1] > value)
            --at;
        if (at > 0 && list[at - 1] == value)
            continue;
        for (size_t move = kept; move > at; --move)
            list[move] = list[move - 1];
        list[at] = value;
        ++kept;
    }
    list.resize(kept);
}

// A hint to start loading a cache line that is about to be needed (see prefetchEnds).
void prefetch(const void* address)
{
    __builtin_prefetch(address);
}

bool hasCorner(const u32 corner[3], u32 vertex)
{
    return corner[0] == vertex || corner[1] == vertex || corner[2] == vertex;
}

} // namespace

ProgressiveMeshBuffer::ProgressiveMeshBuffer(IMeshBuffer* sourceBuffer)
    : source(shareRef(sourceBuffer)), vertexType(video::EVT_STANDARD), vertexPitch(sizeof(video::S3DVertex))
{
    if (!source)
        return;
    readVertices(sourceBuffer);
    readTriangles(sourceBuffer);
    computeQuadrics();
    buildEdges();
}

void ProgressiveMeshBuffer::readVertices(IMeshBuffer* buffer)
{
    vertexType = buffer->getVertexType();
    vertexPitch = video::getVertexPitchFromType(vertexType);
    const u32 count = buffer->getVertexCount();
    const u8* records = static_cast<const u8*>(buffer->getVertices());
    if (count > 0 && records)
        vertexRecords.assign(records, records + static_cast<size_t>(count) * vertexPitch);
    vertices.resize(vertexRecords.size() / vertexPitch);
    tcoords.resize(vertices.size());
    for (u32 i = 0; i < vertices.size(); ++i)
    {
        const video::S3DVertex* record = reinterpret_cast<const video::S3DVertex*>(&vertexRecords[i * vertexPitch]);
        vertices[i].position = record->Pos;
        vertices[i].mark = 0;
        vertices[i].sharedCount = 0;
        vertices[i].sharedTriangle = 0;
        tcoords[i] = record->TCoords;
    }
}

void ProgressiveMeshBuffer::readTriangles(IMeshBuffer* buffer)
{
    const u32 vertexCount = vertices.size();
    const u32 triangleCount = buffer->getIndices() ? buffer->getIndexCount() / 3 : 0;
    const bool wide = buffer->getIndexType() == video::EIT_32BIT;
    const u16* narrowIndices = buffer->getIndices();
    const u32* wideIndices = reinterpret_cast<const u32*>(narrowIndices);
    triangles.reserve(triangleCount);
    std::vector<u32> uses(vertexCount, 0);
    for (u32 t = 0; t < triangleCount; ++t)
    {
        Triangle triangle;
        for (u32 c = 0; c < 3; ++c)
            triangle.corner[c] = wide ? wideIndices[t * 3 + c] : narrowIndices[t * 3 + c];
        triangle.alive = 1;
        const u32* corner = triangle.corner;
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount ||
            corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0])
        {
            ++droppedTriangles;
            continue;
        }
        triangles.push_back(triangle);
        for (u32 c = 0; c < 3; ++c)
            ++uses[corner[c]];
    }
    // A vertex inside a closed fan has as many edges as triangles, one more on a border.
    std::vector<u32> capacities(vertexCount * 2);
    for (u32 v = 0; v < vertexCount; ++v)
    {
        capacities[trianglesOf(v)] = uses[v];
        capacities[edgesOf(v)] = uses[v] + 2;
    }
    vertexLists.reset(capacities);
    for (u32 t = 0; t < triangles.size(); ++t)
        for (u32 c = 0; c < 3; ++c)
            vertexLists.push_back(trianglesOf(triangles[t].corner[c]), t);
    aliveTriangles = triangles.size();
    if (droppedTriangles > 0)
        Logger::getInstance().logf(1, "Mesh simplification: left out %u malformed triangles (index beyond %u vertices or a repeated corner)",
                                   droppedTriangles, vertexCount);
}

// Each face's quadric is added to its corners in triangle order, which is the order of
// every corner's list: the same sums, rounding included, as summing per vertex.
void ProgressiveMeshBuffer::computeQuadrics()
{
    for (Vertex& vertex : vertices)
        clearQuadric(vertex.quadric);
    Quadric face;
    for (u32 t = 0; t < triangles.size(); ++t)
    {
        faceQuadric(t, face);
        for (u32 c = 0; c < 3; ++c)
            addQuadric(vertices[triangles[t].corner[c]].quadric, face);
    }
}

// For every triangle in order its sides c0->c1, c1->c2, c2->c0; a side already met is
// skipped, so an edge keeps the direction of the first triangle that has it. The side was
// met before exactly when the first triangle of `a` (lists are in triangle order) that also
// has `b` is an earlier one; every triangle with both ends has the pair as a side.
void ProgressiveMeshBuffer::buildEdges()
{
    const size_t expected = triangles.size() * 3 / 2 + 16;
    edges.reserve(expected);
    queue.reset(static_cast<u32>(expected));
    for (u32 t = 0; t < triangles.size(); ++t)
    {
        for (u32 c = 0; c < 3; ++c)
        {
            const u32 a = triangles[t].corner[c];
            const u32 b = triangles[t].corner[(c + 1) % 3];
            u32 count = 0;
            u32 first = t;
            for (u32 other : vertexLists[trianglesOf(a)])
            {
                if (!hasCorner(triangles[other].corner, b))
                    continue;
                if (count++ == 0)
                    first = other;
            }
            if (first == t)
                addEdge(a, b, count, t);
        }
    }
    queue.order();
}

// The cost is computed as the edge is made, which is array order: a border edge's penalty
// lands in its ends' quadrics and so in the costs of the edges made after it.
void ProgressiveMeshBuffer::addEdge(u32 from, u32 to, u32 triangleCount, u32 triangle)
{
    const u32 index = edges.size();
    edges.push_back(Edge{from, to});
    vertexLists.push_back(edgesOf(from), index);
    vertexLists.push_back(edgesOf(to), index);
    queue.append(quadricCost(edges.back(), triangleCount, triangle));
}

bool ProgressiveMeshBuffer::isAlive(u32 vertex) const
{
    return vertex < vertices.size() && vertices[vertex].mark != Dead;
}

bool ProgressiveMeshBuffer::endsValid(const Edge& edge) const
{
    return edge.from != edge.to && isAlive(edge.from) && isAlive(edge.to);
}

core::vector3df ProgressiveMeshBuffer::faceNormal(u32 triangle) const
{
    const u32* c = triangles[triangle].corner;
    const core::vector3df& p0 = vertices[c[0]].position;
    return (vertices[c[1]].position - p0).crossProduct(vertices[c[2]].position - p0);
}

void ProgressiveMeshBuffer::faceQuadric(u32 triangle, Quadric& q) const
{
    const core::vector3df n = faceNormal(triangle);
    const core::vector3df& p0 = vertices[triangles[triangle].corner[0]].position;
    const f32 plane[4] = {n.X, n.Y, n.Z, -n.dotProduct(p0)};
    planeQuadric(plane, n.getLength() * 0.5f, q);
}

void ProgressiveMeshBuffer::addBoundaryPenalty(const Edge& edge, u32 triangle)
{
    const core::vector3df n = faceNormal(triangle);
    const core::vector3df& from = vertices[edge.from].position;
    core::vector3df p = (from - vertices[edge.to].position).crossProduct(n);
    p.normalize();
    const f32 plane[4] = {p.X, p.Y, p.Z, -p.dotProduct(from)};
    Quadric penalty;
    planeQuadric(plane, BoundaryPenaltyWeight, penalty);
    addQuadric(vertices[edge.from].quadric, penalty);
    addQuadric(vertices[edge.to].quadric, penalty);
}

f32 ProgressiveMeshBuffer::quadricCost(const Edge& edge, u32 triangleCount, u32 triangle)
{
    if (triangleCount == 1)
        addBoundaryPenalty(edge, triangle);
    Quadric sum = vertices[edge.from].quadric;
    addQuadric(sum, vertices[edge.to].quadric);
    return quadricError(sum, vertices[edge.to].position);
}

void ProgressiveMeshBuffer::contract(u32 target)
{
    while (aliveTriangles > target && !queue.empty())
    {
        const u32 edgeIndex = queue.pop();
        prefetchEnds(edges[edgeIndex]);
        takeOutOfArray(edgeIndex);
        collapse(edgeIndex);
    }
}

// Collapses come in cost order, all over the mesh, so what one touches is rarely in the
// cache yet: the ends, their lists, then the triangles and the vertices around. Each stage
// asks for the next one's lines before working, so their loads overlap.
void ProgressiveMeshBuffer::prefetchEnds(const Edge& edge) const
{
    for (u32 end : {edge.from, edge.to})
    {
        if (end >= vertices.size())
            continue;
        prefetch(&vertices[end]);
        vertexLists.prefetch(trianglesOf(end));
        vertexLists.prefetch(edgesOf(end));
    }
}

// The popped edge leaves its ends' lists as it left the queue.
void ProgressiveMeshBuffer::takeOutOfArray(u32 edgeIndex)
{
    const Edge& edge = edges[edgeIndex];
    vertexLists.eraseUnordered(edgesOf(edge.from), edgeIndex);
    if (edge.to != edge.from)
        vertexLists.eraseUnordered(edgesOf(edge.to), edgeIndex);
}

// The live triangles with both ends, the ones the collapse removes. Every change of a
// triangle or of its life updates the edges along its sides, so this is what the edge
// last collected, and it is collected here instead of being kept per edge.
bool ProgressiveMeshBuffer::collectDyingTriangles(u32 from, u32 to)
{
    dyingTriangles.clear();
    for (u32 t : vertexLists[trianglesOf(from)])
        if (hasCorner(triangles[t].corner, to))
            dyingTriangles.push_back(t);
    return !dyingTriangles.empty();
}

void ProgressiveMeshBuffer::collapse(u32 edgeIndex)
{
    const Edge edge = edges[edgeIndex];
    if (!endsValid(edge) || !collectDyingTriangles(edge.from, edge.to))
    {
        std::fputs("Edge invalid!\n", stdout);
        return;
    }
    const u32 from = edge.from;
    const u32 to = edge.to;
    prefetchAround(to);
    vertices[from].mark = Dead;
    Vertex& kept = vertices[to];
    kept.position = (vertices[from].position + kept.position) * 0.5f;
    tcoords[to] = (tcoords[from] + tcoords[to]) * 0.5f;
    mergeTriangleLists(from, to);
    recomputeKeptVertex(to);
    updateEdgesAround(from, to);
}

// The next stage after prefetchEnds: the kept vertex's triangles (from's were just read
// for the dying ones), and the lists of the dying triangles' corners, which lose a
// triangle and an edge.
void ProgressiveMeshBuffer::prefetchAround(u32 to) const
{
    for (u32 t : vertexLists[trianglesOf(to)])
        prefetch(&triangles[t]);
    for (u32 t : dyingTriangles)
    {
        for (u32 c = 0; c < 3; ++c)
        {
            vertexLists.prefetch(trianglesOf(triangles[t].corner[c]));
            vertexLists.prefetch(edgesOf(triangles[t].corner[c]));
        }
    }
}

// from's triangles take `to` in place of `from` and join to's list after its own, in
// from's order; the dying triangles (in both lists) leave every list and the mesh.
void ProgressiveMeshBuffer::mergeTriangleLists(u32 from, u32 to)
{
    const std::vector<u32>& dying = dyingTriangles;
    std::vector<u32>& merged = mergedList;
    merged.clear();
    for (u32 t : vertexLists[trianglesOf(to)])
        if (std::find(dying.begin(), dying.end(), t) == dying.end())
            merged.push_back(t);
    for (u32 t : vertexLists[trianglesOf(from)])
    {
        if (std::find(dying.begin(), dying.end(), t) != dying.end())
            continue;
        u32* corner = triangles[t].corner;
        for (u32 c = 0; c < 3; ++c)
        {
            if (corner[c] == from)
            {
                corner[c] = to;
                break;
            }
        }
        merged.push_back(t);
    }
    for (u32 t : dying)
    {
        Triangle& triangle = triangles[t];
        triangle.alive = 0;
        --aliveTriangles;
        for (u32 c = 0; c < 3; ++c)
            if (triangle.corner[c] != from && triangle.corner[c] != to)
                vertexLists.eraseFirst(trianglesOf(triangle.corner[c]), t);
    }
    vertexLists.assignReusing(trianglesOf(to), trianglesOf(from), merged);
}

// The kept vertex's quadric from its faces at its new position, and, in the same pass,
// for each vertex around it the triangles the two share: what every edge around it needs.
void ProgressiveMeshBuffer::recomputeKeptVertex(u32 to)
{
    ++collapseNumber;
    // The last stage of prefetching: the vertices around, whose faces are summed below.
    for (u32 t : vertexLists[trianglesOf(to)])
        for (u32 c = 0; c < 3; ++c)
            prefetch(&vertices[triangles[t].corner[c]]);
    Quadric sum;
    clearQuadric(sum);
    Quadric face;
    for (u32 t : vertexLists[trianglesOf(to)])
    {
        faceQuadric(t, face);
        addQuadric(sum, face);
        for (u32 c = 0; c < 3; ++c)
        {
            const u32 corner = triangles[t].corner[c];
            if (corner == to)
                continue;
            Vertex& around = vertices[corner];
            if (around.mark == Dead)
                continue;
            if (around.mark != collapseNumber)
            {
                around.mark = collapseNumber;
                around.sharedCount = 0;
            }
            ++around.sharedCount;
            around.sharedTriangle = t;
        }
    }
    vertices[to].quadric = sum;
}

// Every edge with `from` or `to` at an end, in array order: `from` becomes `to`, and the
// edge leaves the array when it no longer has a triangle or duplicates an edge updated
// before it in this collapse; otherwise its cost is new (border penalties accumulate in
// this order).
void ProgressiveMeshBuffer::updateEdgesAround(u32 from, u32 to)
{
    std::vector<u32>& around = edgesAround;
    around.clear();
    for (u32 end : {from, to})
        for (u32 e : vertexLists[edgesOf(end)])
            around.push_back(e);
    sortShortList(around);

    std::vector<u32>& survivors = mergedList;
    survivors.clear();
    for (u32 e : around)
    {
        Edge& edge = edges[e];
        if (edge.from == from)
            edge.from = to;
        else if (edge.to == from)
            edge.to = to;
        // Every updated edge now has `to` at one end, so the other end is its key.
        const u32 other = edge.from == to ? edge.to : edge.from;
        if (!endsValid(edge) || vertices[other].mark != collapseNumber || vertices[other].sharedCount == 0)
        {
            removeUpdatedEdge(e, other);
            continue;
        }
        const u32 sharedCount = vertices[other].sharedCount;
        vertices[other].sharedCount = 0;
        survivors.push_back(e);
        queue.update(e, quadricCost(edge, sharedCount, vertices[other].sharedTriangle));
    }
    vertexLists.assignReusing(edgesOf(to), edgesOf(from), survivors);
}

// An updated edge leaving the array: to's list is being rebuilt and from's is gone, so
// only the other end's list still names it.
void ProgressiveMeshBuffer::removeUpdatedEdge(u32 edgeIndex, u32 otherEnd)
{
    queue.remove(edgeIndex);
    if (otherEnd < vertices.size())
        vertexLists.eraseUnordered(edgesOf(otherEnd), edgeIndex);
}

EngineRef<IMeshBuffer> ProgressiveMeshBuffer::getMeshBuffer()
{
    const u32 noId = ~0u;
    std::vector<u32> newIds(vertices.size(), noId);
    u32 kept = 0;
    for (u32 v = 0; v < vertices.size(); ++v)
    {
        if (vertexLists.empty(trianglesOf(v)))
            vertices[v].mark = Dead;
        if (vertices[v].mark != Dead)
            newIds[v] = kept++;
    }
    const video::E_INDEX_TYPE indexType = kept > 0x10000 ? video::EIT_32BIT : video::EIT_16BIT;
    EngineRef<CDynamicMeshBuffer> result = adoptRef(new CDynamicMeshBuffer(vertexType, indexType));
    // Whole records of the source's layout, then the two fields the collapses moved.
    IVertexBuffer& vertexBuffer = result->getVertexBuffer();
    vertexBuffer.set_used(kept);
    u8* records = static_cast<u8*>(vertexBuffer.getData());
    for (u32 v = 0; v < vertices.size(); ++v)
    {
        if (newIds[v] == noId)
            continue;
        u8* record = records + static_cast<size_t>(newIds[v]) * vertexPitch;
        std::memcpy(record, &vertexRecords[static_cast<size_t>(v) * vertexPitch], vertexPitch);
        video::S3DVertex* vertex = reinterpret_cast<video::S3DVertex*>(record);
        vertex->Pos = vertices[v].position;
        vertex->TCoords = tcoords[v];
    }
    writeIndices(result->getIndexBuffer(), newIds);
    if (source)
        result->getMaterial() = source->getMaterial();
    result->recalculateBoundingBox();
    return result;
}

template <class Index> void ProgressiveMeshBuffer::writeIndices(Index* out, const std::vector<u32>& newIds) const
{
    for (const Triangle& triangle : triangles)
    {
        if (!triangle.alive)
            continue;
        for (u32 c = 0; c < 3; ++c)
            *out++ = static_cast<Index>(newIds[triangle.corner[c]]);
    }
}

void ProgressiveMeshBuffer::writeIndices(IIndexBuffer& indexBuffer, const std::vector<u32>& newIds) const
{
    indexBuffer.set_used(aliveTriangles * 3);
    if (indexBuffer.getType() == video::EIT_32BIT)
        writeIndices(static_cast<u32*>(indexBuffer.getData()), newIds);
    else
        writeIndices(static_cast<u16*>(indexBuffer.getData()), newIds);
}

} // namespace scene
} // namespace irr
