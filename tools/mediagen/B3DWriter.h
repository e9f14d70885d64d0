#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mediagen
{

struct B3DVertex
{
    float pos[3] = {0, 0, 0};
    float normal[3] = {0, 1, 0};
    float uv[2] = {0, 0};
};

// One TRIS chunk: the engine turns each into its own mesh buffer (= material slot), in
// the order written.
struct B3DSurface
{
    int brush = -1;
    std::vector<uint32_t> indices; // three per triangle, clockwise seen from the front
};

struct B3DWeight
{
    uint32_t vertex = 0;
    float weight = 1.0f;
};

struct B3DPositionKey
{
    int frame = 1; // the file counts frames from 1
    float pos[3] = {0, 0, 0};
};

// A NODE chunk. Rotations are always identity: the loader reads quaternions with the
// file format's own sign convention, and positions alone place every joint we need.
struct B3DJoint
{
    std::string name;
    float pos[3] = {0, 0, 0};
    std::vector<B3DJoint> children;
    std::vector<B3DWeight> weights;
    std::vector<B3DPositionKey> keys;

    B3DJoint& add(const std::string& childName, float x, float y, float z);
    const B3DJoint* find(const std::string& jointName) const;
};

// A whole .b3d file: textures, brushes, one mesh on the root joint and the joint tree.
class B3DWriter
{
public:
    B3DWriter();

    // flags: 1 colour, 2 alpha channel (cut-out and blended textures), 4 masked.
    int addTexture(const std::string& file, int flags = 1);
    // A white brush: without vertex colours every vertex takes the brush colour.
    int addBrush(const std::string& name, int texture);

    std::vector<B3DVertex> vertices;
    std::vector<B3DSurface> surfaces;
    B3DJoint root; // named "Skeleton", at the origin, holds the mesh
    int animationFrames = 0;
    float animationFps = 0.0f;

    std::string serialize() const;
    void write(const std::string& path) const; // creates the folder; throws on failure

private:
    struct Brush
    {
        std::string name;
        int texture;
    };
    struct Texture
    {
        std::string file;
        int flags;
    };
    std::vector<Texture> textures;
    std::vector<Brush> brushes;
};

} // namespace mediagen
