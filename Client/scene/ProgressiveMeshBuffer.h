#pragma once

#include "core/EngineRef.h"
#include "scene/CollapseQueue.h"
#include "scene/IndexListPool.h"

#include <irrlicht.h>

#include <vector>

namespace irr
{
namespace scene
{

// Reduces the triangle count of one mesh buffer by repeated edge collapse and hands the
// result back as a new buffer. The level-of-detail nodes contract one of these step by
// step to lower targets and take a result after each step, so every level continues from
// the previous one.
//
// Cost of an edge from -> to: the quadric error (Garland-Heckbert, area-weighted face
// planes) of quadric(from) + quadric(to) at to's position; a border edge (one triangle)
// first adds a penalty plane through the border, times 1000, to both ends' stored
// quadrics, so borders stay in place. The cheapest edge goes first, the earlier-made edge
// on equal costs; a collapse removes `from` and moves `to` to the midpoint.
//
// The working mesh lives in flat arrays indexed by vertex, triangle and edge number (the
// per-vertex lists share one pool), and the cheapest edge comes from a heap ordered by
// (cost, creation order), so a contraction costs O(T log T) and gives exactly what a scan
// of every edge per collapse gives, bit for bit. An edge keeps no triangle list: every
// change to a triangle updates the edges along its sides, so such a list would always be
// what collecting it afresh gives, and a collapse counts the shared triangles for all
// edges around the kept vertex in one pass over its triangles. Quadrics keep only their
// upper triangle, summed in the same order as the full matrices would be.
//
// Malformed input never reads out of range: triangles with an index beyond the vertex
// count or a repeated corner are dropped (one log line), 32-bit index buffers are read as
// such, NaN costs sort after every finite cost.
class ProgressiveMeshBuffer
{
public:
    explicit ProgressiveMeshBuffer(IMeshBuffer* source);
    ProgressiveMeshBuffer(const ProgressiveMeshBuffer&) = delete;
    ProgressiveMeshBuffer& operator=(const ProgressiveMeshBuffer&) = delete;

    // Collapses edges until at most `target` triangles are left, or no edge is left.
    void contract(u32 target);

    // A new buffer of the source's vertex type holding
    // the current state: the vertices that still have triangles, renumbered in order, and
    // the live triangles in their original order. 16-bit indices unless more than 65536
    // vertices are left. The object stays usable and can be contracted further.
    EngineRef<IMeshBuffer> getMeshBuffer();

    u32 getTriangleCount() const { return aliveTriangles; }
    u32 getEdgeCount() const { return queue.size(); }
    // Triangles of the source left out because they were malformed.
    u32 getDroppedTriangleCount() const { return droppedTriangles; }

private:
    // The upper triangle of a symmetric 4x4 error quadric, row by row (00 01 02 03 11 12 13
    // 22 23 33). Every quadric here is a sum of outer products p p^T, and p[i] * p[j] equals
    // p[j] * p[i] exactly, so the lower half would repeat the upper one bit for bit.
    struct Quadric
    {
        f32 m[10];
    };

    // Everything a collapse reads or writes about a vertex, in one cache line: collapses
    // come in cost order, all over the mesh, so each line fetched should serve them whole.
    struct Vertex
    {
        Quadric quadric;
        core::vector3df position;
        // Dead once the vertex has been collapsed away or left without triangles; otherwise
        // the number of the last collapse that met it around the kept vertex, which makes
        // the two fields below current.
        u32 mark;
        // The live triangles it shares with the kept vertex: how many (cleared once an edge
        // to it has been updated, so a later duplicate finds none), and the last one met,
        // the only one when there is one.
        u32 sharedCount;
        u32 sharedTriangle;
    };
    static_assert(sizeof(Vertex) == 64, "a vertex should fill one cache line");

    struct Triangle
    {
        u32 corner[3];
        u32 alive;
    };

    struct Edge
    {
        u32 from;
        u32 to;
    };

    void readVertices(IMeshBuffer* source);
    void readTriangles(IMeshBuffer* source);
    void computeQuadrics();
    void buildEdges();
    void addEdge(u32 from, u32 to, u32 triangleCount, u32 triangle);

    bool collectDyingTriangles(u32 from, u32 to);
    bool isAlive(u32 vertex) const;
    bool endsValid(const Edge& edge) const;
    // The edge's cost for its current ends; `triangleCount` and `triangle` describe the live
    // triangles that have both ends (the triangle only matters when there is one).
    f32 quadricCost(const Edge& edge, u32 triangleCount, u32 triangle);
    void addBoundaryPenalty(const Edge& edge, u32 triangle);
    core::vector3df faceNormal(u32 triangle) const;
    void faceQuadric(u32 triangle, Quadric& q) const;

    void prefetchEnds(const Edge& edge) const;
    void takeOutOfArray(u32 edgeIndex);
    void collapse(u32 edgeIndex);
    void prefetchAround(u32 to) const;
    void mergeTriangleLists(u32 from, u32 to);
    void recomputeKeptVertex(u32 to);
    void updateEdgesAround(u32 from, u32 to);
    void removeUpdatedEdge(u32 edgeIndex, u32 otherEnd);

    void writeIndices(IIndexBuffer& indexBuffer, const std::vector<u32>& newIds) const;
    template <class Index> void writeIndices(Index* out, const std::vector<u32>& newIds) const;

    EngineRef<IMeshBuffer> source;
    video::E_VERTEX_TYPE vertexType;
    u32 vertexPitch;
    std::vector<u8> vertexRecords; // the source's vertices, whole, in its own layout
    std::vector<Vertex> vertices;
    std::vector<core::vector2df> tcoords; // by vertex; only collapses and results use them
    std::vector<Triangle> triangles;
    std::vector<Edge> edges;
    // Two lists per vertex: the live triangles using it (no repeats, in order) and the
    // edges in the array with it at an end (unordered).
    IndexListPool vertexLists;
    static u32 trianglesOf(u32 vertex) { return vertex * 2; }
    static u32 edgesOf(u32 vertex) { return vertex * 2 + 1; }
    CollapseQueue queue; // the edges in the array, cheapest first
    u32 collapseNumber = 0;
    std::vector<u32> dyingTriangles;
    std::vector<u32> mergedList; // a merged vertex list being built
    std::vector<u32> edgesAround;
    u32 aliveTriangles = 0;
    u32 droppedTriangles = 0;
};

} // namespace scene
} // namespace irr
