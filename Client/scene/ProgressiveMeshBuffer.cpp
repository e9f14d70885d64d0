#include "scene/ProgressiveMeshBuffer.h"

#include "core/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace irr
{
namespace scene
{

namespace
{

typedef ProgressiveMeshBuffer::Quadric Quadric;

// The weight of a border's penalty plane: large enough that sliding along the border is
// cheap and leaving it is not.
const f32 BoundaryPenaltyWeight = 1000.0f;

void clearQuadric(Quadric& q)
{
    std::memset(q.m, 0, sizeof(q.m));
}

// weight * p * p^T for the plane p = (a, b, c, d).
Quadric planeQuadric(const f32 p[4], f32 weight)
{
    Quadric q;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            q.m[i * 4 + j] = p[i] * p[j] * weight;
    return q;
}

void addQuadric(Quadric& sum, const Quadric& q)
{
    for (int k = 0; k < 16; ++k)
        sum.m[k] += q.m[k];
}

// (x, 1)^T Q (x, 1)
f32 quadricError(const Quadric& q, const core::vector3df& x)
{
    const f32 v[4] = {x.X, x.Y, x.Z, 1.0f};
    f32 result = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        f32 row = 0.0f;
        for (int j = 0; j < 4; ++j)
            row += q.m[i * 4 + j] * v[j];
        result += v[i] * row;
    }
    return result;
}

// NaN costs (from NaN positions in a broken model) sort after every number, so the heap
// keeps a strict order and such edges go last.
f32 heapCost(f32 cost)
{
    return std::isnan(cost) ? std::numeric_limits<f32>::infinity() : cost;
}

// Heap order for std::push_heap/pop_heap: the entry that comes later (dearer, or made
// later on equal cost) is the "lesser" one, so the heap's top is the edge a scan of the
// edge array would pick.
template <class Entry> bool comesLater(const Entry& a, const Entry& b)
{
    if (b.cost < a.cost)
        return true;
    if (a.cost < b.cost)
        return false;
    return a.edge > b.edge;
}

void removeFirst(std::vector<u32>& list, u32 value)
{
    std::vector<u32>::iterator it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

void removeUnordered(std::vector<u32>& list, u32 value)
{
    std::vector<u32>::iterator it = std::find(list.begin(), list.end(), value);
    if (it == list.end())
        return;
    *it = list.back();
    list.pop_back();
}

u32 readIndex(const IMeshBuffer* source, u32 k)
{
    if (source->getIndexType() == video::EIT_32BIT)
        return reinterpret_cast<const u32*>(source->getIndices())[k];
    return source->getIndices()[k];
}

} // namespace

ProgressiveMeshBuffer::ProgressiveMeshBuffer(IMeshBuffer* sourceBuffer)
    : source(sourceBuffer), vertexType(video::EVT_STANDARD), vertexPitch(sizeof(video::S3DVertex))
{
    if (!source)
        return;
    source->grab();
    readVertices(source);
    readTriangles(source);
    computeQuadrics();
    buildEdges();
    computeEdgeCosts();
}

ProgressiveMeshBuffer::~ProgressiveMeshBuffer()
{
    if (source)
        source->drop();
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
    for (u32 i = 0; i < vertices.size(); ++i)
    {
        const video::S3DVertex* record = reinterpret_cast<const video::S3DVertex*>(&vertexRecords[i * vertexPitch]);
        vertices[i].position = record->Pos;
        vertices[i].tcoords = record->TCoords;
    }
}

void ProgressiveMeshBuffer::readTriangles(IMeshBuffer* buffer)
{
    const u32 vertexCount = vertices.size();
    const u32 triangleCount = buffer->getIndices() ? buffer->getIndexCount() / 3 : 0;
    triangles.reserve(triangleCount);
    for (u32 t = 0; t < triangleCount; ++t)
    {
        Triangle triangle;
        for (u32 c = 0; c < 3; ++c)
            triangle.corner[c] = readIndex(buffer, t * 3 + c);
        triangle.alive = true;
        const u32* corner = triangle.corner;
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount ||
            corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0])
        {
            ++droppedTriangles;
            continue;
        }
        triangles.push_back(triangle);
    }
    // Lists sized once from a count: one allocation per vertex instead of several.
    std::vector<u32> uses(vertexCount, 0);
    for (const Triangle& triangle : triangles)
        for (u32 c = 0; c < 3; ++c)
            ++uses[triangle.corner[c]];
    for (u32 v = 0; v < vertexCount; ++v)
    {
        vertices[v].triangles.reserve(uses[v]);
        vertices[v].edges.reserve(uses[v] + 2);
    }
    for (u32 t = 0; t < triangles.size(); ++t)
        for (u32 c = 0; c < 3; ++c)
            vertices[triangles[t].corner[c]].triangles.push_back(t);
    aliveTriangles = triangles.size();
    if (droppedTriangles > 0)
        Logger::getInstance().logf(1, "Mesh simplification: left out %u malformed triangles (index beyond %u vertices or a repeated corner)",
                                   droppedTriangles, vertexCount);
}

void ProgressiveMeshBuffer::computeQuadrics()
{
    // Each face's quadric is computed once and summed into its corners in the order of
    // their lists, which gives the same sums as computing it per corner.
    std::vector<Quadric> faces(triangles.size());
    for (u32 t = 0; t < triangles.size(); ++t)
        faces[t] = faceQuadric(t);
    for (Vertex& vertex : vertices)
    {
        clearQuadric(vertex.quadric);
        for (u32 t : vertex.triangles)
            addQuadric(vertex.quadric, faces[t]);
    }
}

// For every triangle in order its sides c0->c1, c1->c2, c2->c0; a side already met is
// skipped, so an edge keeps the direction of the first triangle that has it.
void ProgressiveMeshBuffer::buildEdges()
{
    edges.reserve(triangles.size() * 3 / 2 + 16);
    for (u32 t = 0; t < triangles.size(); ++t)
    {
        for (u32 c = 0; c < 3; ++c)
        {
            const u32 a = triangles[t].corner[c];
            const u32 b = triangles[t].corner[(c + 1) % 3];
            if (findEdge(a, b) != ~0u)
                continue;
            Edge edge;
            edge.from = a;
            edge.to = b;
            edge.cost = 0.0f;
            edge.version = 0;
            edge.inArray = true;
            edge.triangleCount = 0;
            collectTriangles(edge);
            const u32 index = edges.size();
            edges.push_back(std::move(edge));
            vertices[a].edges.push_back(index);
            vertices[b].edges.push_back(index);
        }
    }
    edgesInArray = edges.size();
}

u32 ProgressiveMeshBuffer::findEdge(u32 a, u32 b) const
{
    for (u32 e : vertices[a].edges)
        if ((edges[e].from == b && edges[e].to == a) || (edges[e].from == a && edges[e].to == b))
            return e;
    return ~0u;
}

void ProgressiveMeshBuffer::computeEdgeCosts()
{
    // In array order: a border edge's penalty lands in its ends' quadrics and so in the
    // costs computed after it.
    heap.reserve(edges.size() * 2);
    for (u32 e = 0; e < edges.size(); ++e)
        computeQuadricCost(e, false);
    std::make_heap(heap.begin(), heap.end(), comesLater<HeapEntry>);
}

void ProgressiveMeshBuffer::collectTriangles(Edge& edge)
{
    edge.triangleCount = 0;
    edge.moreTriangles.clear();
    for (u32 t : vertices[edge.from].triangles)
    {
        const Triangle& triangle = triangles[t];
        if (!triangle.alive)
            continue;
        const u32* c = triangle.corner;
        const bool hasFrom = c[0] == edge.from || c[1] == edge.from || c[2] == edge.from;
        const bool hasTo = c[0] == edge.to || c[1] == edge.to || c[2] == edge.to;
        if (hasFrom && hasTo)
            addEdgeTriangle(edge, t);
    }
}

void ProgressiveMeshBuffer::addEdgeTriangle(Edge& edge, u32 triangle)
{
    if (edge.triangleCount < 2)
        edge.firstTriangles[edge.triangleCount] = triangle;
    else
        edge.moreTriangles.push_back(triangle);
    ++edge.triangleCount;
}

bool ProgressiveMeshBuffer::isValid(const Edge& edge) const
{
    return edge.from < vertices.size() && edge.to < vertices.size() && edge.from != edge.to &&
           vertices[edge.from].alive && vertices[edge.to].alive && edge.triangleCount > 0;
}

core::vector3df ProgressiveMeshBuffer::faceNormal(u32 triangle) const
{
    const u32* c = triangles[triangle].corner;
    const core::vector3df& p0 = vertices[c[0]].position;
    return (vertices[c[1]].position - p0).crossProduct(vertices[c[2]].position - p0);
}

Quadric ProgressiveMeshBuffer::faceQuadric(u32 triangle) const
{
    const core::vector3df n = faceNormal(triangle);
    const core::vector3df& p0 = vertices[triangles[triangle].corner[0]].position;
    const f32 plane[4] = {n.X, n.Y, n.Z, -n.dotProduct(p0)};
    return planeQuadric(plane, n.getLength() * 0.5f);
}

Quadric ProgressiveMeshBuffer::vertexQuadric(u32 vertex) const
{
    Quadric q;
    clearQuadric(q);
    for (u32 t : vertices[vertex].triangles)
        addQuadric(q, faceQuadric(t));
    return q;
}

void ProgressiveMeshBuffer::addBoundaryPenalty(Edge& edge)
{
    const core::vector3df n = faceNormal(edge.triangle(0));
    const core::vector3df& from = vertices[edge.from].position;
    core::vector3df p = (from - vertices[edge.to].position).crossProduct(n);
    p.normalize();
    const f32 plane[4] = {p.X, p.Y, p.Z, -p.dotProduct(from)};
    const Quadric penalty = planeQuadric(plane, BoundaryPenaltyWeight);
    addQuadric(vertices[edge.from].quadric, penalty);
    addQuadric(vertices[edge.to].quadric, penalty);
}

void ProgressiveMeshBuffer::computeQuadricCost(u32 edgeIndex, bool keepHeapOrder)
{
    Edge& edge = edges[edgeIndex];
    if (edge.triangleCount == 1)
        addBoundaryPenalty(edge);
    Quadric sum = vertices[edge.from].quadric;
    addQuadric(sum, vertices[edge.to].quadric);
    edge.cost = quadricError(sum, vertices[edge.to].position);
    ++edge.version;
    HeapEntry entry = {heapCost(edge.cost), edgeIndex, edge.version};
    heap.push_back(entry);
    if (keepHeapOrder)
        std::push_heap(heap.begin(), heap.end(), comesLater<HeapEntry>);
}

void ProgressiveMeshBuffer::contract(u32 target)
{
    u32 edgeIndex = 0;
    while (aliveTriangles > target && popCheapestEdge(edgeIndex))
    {
        takeOutOfArray(edgeIndex);
        collapse(edgeIndex);
    }
}

// The cheapest edge still in the array; entries of edges that left it or whose cost
// changed since are dropped on the way.
bool ProgressiveMeshBuffer::popCheapestEdge(u32& edgeIndex)
{
    while (!heap.empty())
    {
        const HeapEntry top = heap.front();
        std::pop_heap(heap.begin(), heap.end(), comesLater<HeapEntry>);
        heap.pop_back();
        const Edge& edge = edges[top.edge];
        if (edge.inArray && edge.version == top.version)
        {
            edgeIndex = top.edge;
            return true;
        }
    }
    return false;
}

void ProgressiveMeshBuffer::takeOutOfArray(u32 edgeIndex)
{
    Edge& edge = edges[edgeIndex];
    if (!edge.inArray)
        return;
    edge.inArray = false;
    removeUnordered(vertices[edge.from].edges, edgeIndex);
    if (edge.to != edge.from)
        removeUnordered(vertices[edge.to].edges, edgeIndex);
    --edgesInArray;
}

void ProgressiveMeshBuffer::collapse(u32 edgeIndex)
{
    Edge& edge = edges[edgeIndex];
    if (!isValid(edge))
    {
        std::fputs("Edge invalid!\n", stdout);
        return;
    }
    const u32 from = edge.from;
    const u32 to = edge.to;
    vertices[from].alive = false;
    Vertex& kept = vertices[to];
    kept.position = (vertices[from].position + kept.position) * 0.5f;
    kept.tcoords = (vertices[from].tcoords + kept.tcoords) * 0.5f;

    // The edge's own list was read before the corners change, as the triangles it names
    // are the ones that vanish.
    scratchTriangles.clear();
    for (u32 k = 0; k < edge.triangleCount; ++k)
        scratchTriangles.push_back(edge.triangle(k));
    replaceInTriangles(from, to);
    for (u32 t : scratchTriangles)
        destroyTriangle(t);
    kept.quadric = vertexQuadric(to);
    updateEdgesAround(from, to);
}

// Every triangle of from's list takes `to` in place of its first `from` corner and joins
// to's list, in from's order.
void ProgressiveMeshBuffer::replaceInTriangles(u32 from, u32 to)
{
    std::vector<u32> moved;
    moved.swap(vertices[from].triangles);
    std::vector<u32>& keptList = vertices[to].triangles;
    for (u32 t : moved)
    {
        Triangle& triangle = triangles[t];
        for (u32 c = 0; c < 3; ++c)
        {
            if (triangle.corner[c] == from)
            {
                triangle.corner[c] = to;
                break;
            }
        }
        if (triangle.alive && std::find(keptList.begin(), keptList.end(), t) == keptList.end())
            keptList.push_back(t);
    }
}

void ProgressiveMeshBuffer::destroyTriangle(u32 t)
{
    Triangle& triangle = triangles[t];
    if (!triangle.alive)
        return;
    triangle.alive = false;
    --aliveTriangles;
    for (u32 c = 0; c < 3; ++c)
        removeFirst(vertices[triangle.corner[c]].triangles, t);
}

// Every edge with `from` or `to` at an end, in array order: `from` becomes `to`, the
// triangles are collected again, and the edge leaves the array when it is no longer valid
// or duplicates an edge updated before it in this collapse; otherwise its cost is new.
void ProgressiveMeshBuffer::updateEdgesAround(u32 from, u32 to)
{
    scratchEdges.assign(vertices[from].edges.begin(), vertices[from].edges.end());
    scratchEdges.insert(scratchEdges.end(), vertices[to].edges.begin(), vertices[to].edges.end());
    std::sort(scratchEdges.begin(), scratchEdges.end());
    scratchEdges.erase(std::unique(scratchEdges.begin(), scratchEdges.end()), scratchEdges.end());

    std::vector<u32>& otherEnds = scratchEnds;
    otherEnds.clear();
    for (u32 e : scratchEdges)
    {
        Edge& edge = edges[e];
        if (edge.from == from || edge.to == from)
        {
            u32& end = edge.from == from ? edge.from : edge.to;
            removeUnordered(vertices[from].edges, e);
            end = to;
            if (std::find(vertices[to].edges.begin(), vertices[to].edges.end(), e) == vertices[to].edges.end())
                vertices[to].edges.push_back(e);
        }
        collectTriangles(edge);
        if (!isValid(edge))
        {
            takeOutOfArray(e);
            continue;
        }
        // Every updated edge now has `to` at one end, so the other end is its key.
        const u32 other = edge.from == to ? edge.to : edge.from;
        if (std::find(otherEnds.begin(), otherEnds.end(), other) != otherEnds.end())
        {
            takeOutOfArray(e);
            continue;
        }
        otherEnds.push_back(other);
        computeQuadricCost(e, true);
    }
}

IMeshBuffer* ProgressiveMeshBuffer::getMeshBuffer()
{
    const u32 noId = ~0u;
    std::vector<u32> newIds(vertices.size(), noId);
    u32 kept = 0;
    for (u32 v = 0; v < vertices.size(); ++v)
    {
        if (vertices[v].triangles.empty())
            vertices[v].alive = false;
        if (vertices[v].alive)
            newIds[v] = kept++;
    }
    const video::E_INDEX_TYPE indexType = kept > 0x10000 ? video::EIT_32BIT : video::EIT_16BIT;
    CDynamicMeshBuffer* result = new CDynamicMeshBuffer(vertexType, indexType);
    IVertexBuffer& vertexBuffer = result->getVertexBuffer();
    vertexBuffer.reallocate(kept);
    std::vector<u8> record(vertexPitch);
    for (u32 v = 0; v < vertices.size(); ++v)
    {
        if (newIds[v] == noId)
            continue;
        std::memcpy(record.data(), &vertexRecords[v * vertexPitch], vertexPitch);
        video::S3DVertex* vertex = reinterpret_cast<video::S3DVertex*>(record.data());
        vertex->Pos = vertices[v].position;
        vertex->TCoords = vertices[v].tcoords;
        vertexBuffer.push_back(*vertex);
    }
    IIndexBuffer& indexBuffer = result->getIndexBuffer();
    indexBuffer.reallocate(aliveTriangles * 3);
    for (const Triangle& triangle : triangles)
    {
        if (!triangle.alive)
            continue;
        for (u32 c = 0; c < 3; ++c)
            indexBuffer.push_back(newIds[triangle.corner[c]]);
    }
    if (source)
        result->getMaterial() = source->getMaterial();
    result->recalculateBoundingBox();
    return result;
}

} // namespace scene
} // namespace irr
