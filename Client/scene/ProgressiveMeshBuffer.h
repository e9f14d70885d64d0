#pragma once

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
// The working mesh lives in flat arrays indexed by vertex, triangle and edge number, and
// the cheapest edge comes from a heap keyed by (cost, creation order), so a contraction
// costs O(T log T) and gives exactly what a scan of every edge per collapse gives.
//
// Malformed input never reads out of range: triangles with an index beyond the vertex
// count or a repeated corner are dropped (one log line), 32-bit index buffers are read as
// such, NaN costs sort after every finite cost.
class ProgressiveMeshBuffer
{
public:
    explicit ProgressiveMeshBuffer(IMeshBuffer* source);
    ~ProgressiveMeshBuffer();
    ProgressiveMeshBuffer(const ProgressiveMeshBuffer&) = delete;
    ProgressiveMeshBuffer& operator=(const ProgressiveMeshBuffer&) = delete;

    // Collapses edges until at most `target` triangles are left, or no edge is left.
    void contract(u32 target);

    // A new buffer (the caller owns its reference) of the source's vertex type holding
    // the current state: the vertices that still have triangles, renumbered in order, and
    // the live triangles in their original order. 16-bit indices unless more than 65536
    // vertices are left. The object stays usable and can be contracted further.
    IMeshBuffer* getMeshBuffer();

    u32 getTriangleCount() const { return aliveTriangles; }
    u32 getEdgeCount() const { return edgesInArray; }
    // Triangles of the source left out because they were malformed.
    u32 getDroppedTriangleCount() const { return droppedTriangles; }

    // A 4x4 row-major error quadric.
    struct Quadric
    {
        f32 m[16];
    };

private:
    struct Vertex
    {
        core::vector3df position;
        core::vector2df tcoords;
        Quadric quadric;
        std::vector<u32> triangles; // live triangles using the vertex, no repeats, ordered
        std::vector<u32> edges;     // edges in the array with the vertex at an end, unordered
        bool alive = true;
    };

    struct Triangle
    {
        u32 corner[3];
        bool alive;
    };

    struct Edge
    {
        u32 from;
        u32 to;
        f32 cost;
        u32 version; // bumped whenever the cost changes; stale heap entries are skipped
        bool inArray;
        // Live triangles that contain both ends, in the order of from's list. Nearly every
        // edge has one or two, kept inline; more spill into `moreTriangles`.
        u32 triangleCount;
        u32 firstTriangles[2];
        std::vector<u32> moreTriangles;

        u32 triangle(u32 k) const { return k < 2 ? firstTriangles[k] : moreTriangles[k - 2]; }
    };

    struct HeapEntry
    {
        f32 cost;
        u32 edge;
        u32 version;
    };

    void readVertices(IMeshBuffer* source);
    void readTriangles(IMeshBuffer* source);
    void computeQuadrics();
    void buildEdges();
    void computeEdgeCosts();

    u32 findEdge(u32 a, u32 b) const;
    void collectTriangles(Edge& edge);
    void addEdgeTriangle(Edge& edge, u32 triangle);
    bool isValid(const Edge& edge) const;
    // The cost goes into the heap; `keepHeapOrder` false while the heap is built in bulk.
    void computeQuadricCost(u32 edgeIndex, bool keepHeapOrder);
    void addBoundaryPenalty(Edge& edge);
    Quadric vertexQuadric(u32 vertex) const;
    core::vector3df faceNormal(u32 triangle) const;
    Quadric faceQuadric(u32 triangle) const;

    bool popCheapestEdge(u32& edgeIndex);
    void takeOutOfArray(u32 edgeIndex);
    void collapse(u32 edgeIndex);
    void replaceInTriangles(u32 from, u32 to);
    void destroyTriangle(u32 triangle);
    void updateEdgesAround(u32 from, u32 to);

    IMeshBuffer* source;
    video::E_VERTEX_TYPE vertexType;
    u32 vertexPitch;
    std::vector<u8> vertexRecords; // the source's vertices, whole, in its own layout
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Edge> edges;
    std::vector<HeapEntry> heap;
    std::vector<u32> scratchEdges;
    std::vector<u32> scratchTriangles;
    std::vector<u32> scratchEnds;
    u32 aliveTriangles = 0;
    u32 edgesInArray = 0;
    u32 droppedTriangles = 0;
};

} // namespace scene
} // namespace irr
