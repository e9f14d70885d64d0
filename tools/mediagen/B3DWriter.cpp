/*
 * Builds a B3D model file in memory and writes it to disk: textures, brushes, one mesh with its
 * vertices and per-brush triangle lists, and a joint tree with bone weights and position keys.
 * ChunkStream is the byte builder; each begin() must be matched by an end() in reverse order, and
 * end() then fills in that chunk's length. serialize() nests BB3D, TEXS and BRUS, then a root NODE
 * holding the MESH, the root's bones and keys, an optional ANIM and the child NODEs written depth
 * first. write() creates the target directory, serializes and throws if the file cannot be
 * written.
 */
#include "B3DWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace mediagen
{

namespace
{

// Little-endian chunk stream; every chunk's length is patched when it closes.
class ChunkStream
{
public:
    // Writes the tag, remembers where the length field starts and reserves it with 0; the tag must
    // be exactly 4 chars.
    void begin(const char* tag)
    {
        bytes.append(tag, 4);
        open.push_back(bytes.size());
        putInt(0);
    }
    void end()
    {
        // Closes the innermost open chunk. Its length counts the bytes after the length field:
        // begun on an empty stream the field sits at 4, and after one putInt the size is 12, so
        // the length is 12 - 4 - 4 = 4.
        size_t at = open.back();
        open.pop_back();
        uint32_t length = static_cast<uint32_t>(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    void putInt(int32_t value)
    {
        // Through uint32_t, so a negative value such as -1 comes out as its two's-complement
        // bytes, low byte first.
        uint32_t u = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    void putFloat(float value)
    {
        // Copies the float's bits unchanged, so the file holds its 4-byte IEEE value,
        // little-endian.
        int32_t bits;
        std::memcpy(&bits, &value, 4);
        putInt(bits);
    }
    void putString(const std::string& text)
    {
        bytes.append(text);
        bytes.push_back('\0');
    }
    std::string bytes;

private:
    std::vector<size_t> open;
};

void writeNodeHeader(ChunkStream& out, const B3DJoint& joint)
{
    // Name, position, then a scale fixed at 1 and a rotation fixed at the identity, so joints
    // carry only a position.
    out.putString(joint.name);
    for (float p : joint.pos)
        out.putFloat(p);
    for (int i = 0; i < 3; ++i)
        out.putFloat(1.0f);
    out.putFloat(1.0f); // identity quaternion, w first
    for (int i = 0; i < 3; ++i)
        out.putFloat(0.0f);
}

void writeBonesAndKeys(ChunkStream& out, const B3DJoint& joint)
{
    // An empty weight or key list writes no chunk at all.
    if (!joint.weights.empty())
    {
        out.begin("BONE");
        for (const B3DWeight& w : joint.weights)
        {
            // Each weight names a vertex by its index in the VRTS list.
            out.putInt(static_cast<int32_t>(w.vertex));
            out.putFloat(w.weight);
        }
        out.end();
    }
    if (!joint.keys.empty())
    {
        out.begin("KEYS");
        out.putInt(1); // position keys only
        for (const B3DPositionKey& key : joint.keys)
        {
            out.putInt(key.frame);
            for (float p : key.pos)
                out.putFloat(p);
        }
        out.end();
    }
}

void writeChildren(ChunkStream& out, const B3DJoint& joint)
{
    for (const B3DJoint& child : joint.children)
    {
        // Each child NODE nests inside the parent's still-open NODE, recursing depth first.
        out.begin("NODE");
        writeNodeHeader(out, child);
        writeBonesAndKeys(out, child);
        writeChildren(out, child);
        out.end();
    }
}

} // namespace

// The returned reference lives in the children vector; adding another child to this joint may move
// it, so it is usable only until then.
B3DJoint& B3DJoint::add(const std::string& childName, float x, float y, float z)
{
    B3DJoint child;
    child.name = childName;
    child.pos[0] = x;
    child.pos[1] = y;
    child.pos[2] = z;
    children.push_back(child);
    return children.back();
}

const B3DJoint* B3DJoint::find(const std::string& jointName) const
{
    // Depth first, this joint before its children; with duplicate names the first found wins.
    if (name == jointName)
        return this;
    for (const B3DJoint& child : children)
        if (const B3DJoint* found = child.find(jointName))
            return found;
    return nullptr;
}

B3DWriter::B3DWriter()
{
    // The root joint, which also becomes the NODE that holds the mesh.
    root.name = "Skeleton";
}

int B3DWriter::addTexture(const std::string& file, int flags)
{
    textures.push_back({file, flags});
    // The returned index is what addBrush takes as its texture.
    return static_cast<int>(textures.size()) - 1;
}

int B3DWriter::addBrush(const std::string& name, int texture)
{
    brushes.push_back({name, texture});
    return static_cast<int>(brushes.size()) - 1;
}

std::string B3DWriter::serialize() const
{
    ChunkStream out;
    out.begin("BB3D");
    out.putInt(1);
    out.begin("TEXS");
    for (const Texture& texture : textures)
    {
        out.putString(texture.file);
        out.putInt(texture.flags);
        out.putInt(2); // multiply
        for (float v : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f})
            out.putFloat(v); // position, scale, rotation
    }
    out.end();
    out.begin("BRUS");
    out.putInt(1); // one texture layer per brush
    for (const Brush& brush : brushes)
    {
        out.putString(brush.name);
        for (int i = 0; i < 4; ++i)
            out.putFloat(1.0f); // white, opaque
        out.putFloat(0.0f); // shininess
        out.putInt(1); // blend: alpha
        out.putInt(0); // no effects
        out.putInt(brush.texture);
    }
    out.end();

    out.begin("NODE");
    writeNodeHeader(out, root);
    out.begin("MESH");
    // Mesh brush -1; each TRIS chunk names its own brush instead.
    out.putInt(-1);
    out.begin("VRTS");
    out.putInt(1); // normals, no colours
    out.putInt(1); // one UV set
    // Two floats per UV set, matching the two uv values written for each vertex.
    out.putInt(2);
    for (const B3DVertex& v : vertices)
    {
        for (float p : v.pos)
            out.putFloat(p);
        for (float n : v.normal)
            out.putFloat(n);
        out.putFloat(v.uv[0]);
        out.putFloat(v.uv[1]);
    }
    out.end();
    for (const B3DSurface& surface : surfaces)
    {
        // A surface without indices writes no TRIS chunk.
        if (surface.indices.empty())
            continue;
        out.begin("TRIS");
        out.putInt(surface.brush);
        for (uint32_t index : surface.indices)
            out.putInt(static_cast<int32_t>(index));
        out.end();
    }
    out.end(); // MESH
    // The root's bones and keys follow the mesh inside the root NODE, before ANIM and the
    // children.
    writeBonesAndKeys(out, root);
    if (animationFrames > 0)
    {
        out.begin("ANIM");
        out.putInt(0);
        out.putInt(animationFrames);
        out.putFloat(animationFps);
        out.end();
    }
    writeChildren(out, root);
    out.end(); // NODE
    out.end(); // BB3D
    return out.bytes;
}

void B3DWriter::write(const std::string& path) const
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The file is truncated before serialize() runs.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::string bytes = serialize();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Covers both a failed open and a failed write.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace mediagen
