#pragma once

#include <irrlicht.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The plain edge-collapse simplifier the fast one must match step for step: a graph of
// small objects, one scan of the whole edge array per collapse, one more scan for the
// edges to update, wide-text edge keys. Slow on purpose; tests compare against it.
// Takes clean input only (16-bit indices in range, distinct corners).
class ReferenceSimplifier
{
public:
    explicit ReferenceSimplifier(irr::scene::IMeshBuffer* source);
    ~ReferenceSimplifier();

    void contract(irr::u32 target);

    // The result as plain arrays (positions, texture coordinates, indices).
    struct Result
    {
        std::vector<irr::core::vector3df> positions;
        std::vector<irr::core::vector2df> tcoords;
        std::vector<irr::u32> indices;
    };
    Result getResult();

    irr::u32 triangleCount() const { return static_cast<irr::u32>(triangles.size()); }
    int invalidEdges = 0;

private:
    struct Triangle;
    struct Vertex
    {
        irr::u32 id;
        irr::core::vector3df pos;
        irr::core::vector2df uv;
        bool alive = true;
        std::vector<Triangle*> tris;
        irr::f32 q[16];
        void removeTriangle(Triangle* t);
        void computeQuadric();
    };
    struct Triangle
    {
        Vertex* c[3];
        bool alive = true;
        Triangle(Vertex* a, Vertex* b, Vertex* d);
        ~Triangle();
        bool has(const Vertex* v) const { return c[0] == v || c[1] == v || c[2] == v; }
        void replaceVertex(Vertex* from, Vertex* to);
    };
    struct Edge
    {
        Vertex* from;
        Vertex* to;
        irr::f32 cost = 0;
        std::vector<Triangle*> tris;
        void collectTriangles();
        std::wstring getKey() const;
        bool valid() const;
    };

    void computeQuadricCost(Edge* e);
    void collapse(Edge* e);

    irr::scene::IMeshBuffer* source;
    std::vector<std::unique_ptr<Vertex>> vertices;
    std::vector<Triangle*> triangles;
    std::vector<Edge*> edges;
};
