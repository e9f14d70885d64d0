#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// B3D meshes written chunk by chunk for the mesh-check tests. B3dBuilder::sound() is a
// whole mesh the engine reads (one texture, one brush, a node with a mesh of three
// vertices and one triangle, a bone weighting them); each part is a field, so a test
// changes the one part it is about and keeps the rest sound.
class B3dBuilder
{
public:
    static std::string chunk(const std::string& tag, const std::string& body);
    static std::string i32(std::int32_t value);
    static std::string f32(float value);
    static std::string floats(std::initializer_list<float> values);
    static std::string text(const std::string& value); // with its terminating NUL

    // A texture record: name, flags, blend, position, scale, rotation.
    static std::string textureRecord(const std::string& name);
    // A brush record of that colour with the given texture ids (the layer count is written
    // by brushes()).
    static std::string brushRecord(std::vector<std::int32_t> textures, float red = 1.f);
    static std::string brushes(std::int32_t layers, const std::vector<std::string>& records);
    // Vertices with positions only (flags 0) and one set of two texture coordinates.
    static std::string vertices(int count);
    static std::string triangles(std::int32_t brush, std::vector<std::int32_t> corners);
    static std::string bone(std::vector<std::pair<std::int32_t, float>> weights);
    // A node header: name, position, scale, rotation.
    static std::string nodeHeader(const std::string& name);

    std::string textures = chunk("TEXS", textureRecord("t.png"));
    std::string brushChunk = brushes(1, {brushRecord({0})});
    std::int32_t meshBrush = 0;
    std::string vertexChunk = vertices(3);
    std::string triangleChunk = triangles(0, {0, 1, 2});
    std::string meshExtra; // chunks after the triangles, inside the mesh
    std::string nodeExtra = chunk("NODE", nodeHeader("bone") + bone({{0, 1.f}, {1, 0.5f}}));
    std::string topExtra; // chunks after the node

    std::string bytes() const;
    static std::string sound() { return B3dBuilder().bytes(); }
};
