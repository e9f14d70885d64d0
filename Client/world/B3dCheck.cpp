/*
 * Checks a B3D model's bytes before the engine's reader sees them, returning a description of the
 * first problem found, or nothing plus the texture names. Body is a bounded cursor over one
 * chunk's span of the shared string; readChunk hands out each child as a narrower Body, so no read
 * can leave its parent. B3dWalk walks the chunk tree depth first, dispatching on parent and tag.
 * It keeps counts that later chunks are checked against: textures before brushes, brush ids in
 * meshes and triangles, and vertex ids relative to the mesh read last. Error messages nest, so the
 * outermost chunk comes first.
 */
#include "world/B3dCheck.h"

#include <SMaterial.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
using Problem = std::optional<std::string>;

// A chunk starts with a four-byte tag and a four-byte length.
constexpr std::size_t kChunkHeader = 8;
// A texture record after its name: flags, blend, position, scale, rotation.
constexpr std::size_t kTextureRecord = 2 * 4 + 5 * 4;
// A brush after its name: colour, shininess, blend, effects (then its texture ids).
constexpr std::size_t kBrushRecord = 5 * 4 + 2 * 4;
// A node after its name: position, scale, rotation.
constexpr int kNodeFloats = 3 + 3 + 4;
// The engine's reader fails on more texture coordinate sets, or more per set.
constexpr std::int32_t kMostCoordinateSets = 2;
constexpr std::int32_t kMostCoordinatesPerSet = 3;

// The bytes of one chunk's body, read from its start; every read stays inside.
class Body
{
public:
    // Holds a pointer to the string, which must outlive the Body. Begin and end are absolute
    // offsets into it, so positions in messages count from the file's start.
    Body(const std::string& bytes, std::size_t begin, std::size_t end) : bytes(&bytes), at(begin), end(end) {}

    bool atEnd() const { return at == end; }
    std::size_t left() const { return end - at; }
    std::size_t position() const { return at; }

    // Little-endian: the loop starts at the fourth byte, so it lands in the high bits. For
    // example, bytes 01 00 00 00 give 1. With fewer than 4 bytes left it fails without moving.
    bool readInt(std::int32_t& value)
    {
        if (left() < 4)
            return false;
        std::uint32_t raw = 0;
        for (int i = 3; i >= 0; --i)
            raw = (raw << 8) | std::uint8_t((*bytes)[at + std::size_t(i)]);
        // memcpy reinterprets the unsigned bits as signed without a value conversion.
        std::memcpy(&value, &raw, sizeof value);
        at += 4;
        return true;
    }
    // False past the end, or for a number that is not finite.
    bool readFloat(float& value)
    {
        // Reads the bits as an integer, then reuses them as a float. The position moves on even
        // when the value turns out not finite.
        std::int32_t raw = 0;
        if (!readInt(raw))
            return false;
        std::memcpy(&value, &raw, sizeof value);
        return std::isfinite(value);
    }
    // With no out array, the values are only checked and skipped. On failure the position is left
    // wherever the bad value ended.
    bool readFloats(int count, float* out = nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            float value = 0.f;
            if (!readFloat(value))
                return false;
            if (out)
                out[i] = value;
        }
        return true;
    }
    // A colour whose parts the engine turns into bytes.
    bool readColour(int parts)
    {
        // Room for up to four parts; both bounds of 0..1 are inclusive.
        float colour[4] = {};
        if (!readFloats(parts, colour))
            return false;
        for (int i = 0; i < parts; ++i)
            if (colour[i] < 0.f || colour[i] > 1.f)
                return false;
        return true;
    }
    // A name that ends inside the body.
    bool readString(std::string& value)
    {
        // The search is bounded by what is left, so an empty span or a name without a NUL fails.
        // An empty name (a NUL right at the start) succeeds, and the position moves past the NUL.
        const void* nul = std::memchr(bytes->data() + at, '\0', left());
        if (!nul)
            return false;
        const std::size_t length = std::size_t(static_cast<const char*>(nul) - (bytes->data() + at));
        value.assign(*bytes, at, length);
        at += length + 1;
        return true;
    }
    // The next chunk: its tag, and its body, which must lie within this one.
    bool readChunk(std::string& tag, Body& body)
    {
        std::int32_t length = 0;
        // Needs the whole 8-byte header first. A negative length, or one longer than the rest of
        // this body, fails. On success the child covers exactly its length, and this body skips
        // past it whole.
        if (left() < kChunkHeader)
            return false;
        tag.assign(*bytes, at, 4);
        at += 4;
        if (!readInt(length) || length < 0 || std::size_t(length) > left())
            return false;
        body = Body(*bytes, at, at + std::size_t(length));
        at += std::size_t(length);
        return true;
    }

private:
    const std::string* bytes;
    std::size_t at;
    std::size_t end;
};

// Replaces every byte outside 0x20..0x7E with '?', so a corrupt tag shows up in a message only as
// printable text.
std::string printable(const std::string& tag)
{
    std::string out;
    for (char c : tag)
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

// The walk over one file, counting what the engine's reader would have listed so far.
class B3dWalk
{
public:
    explicit B3dWalk(const std::string& bytes) : bytes(bytes) {}

    Problem walk()
    {
        // Only the first chunk of the file is walked; bytes after the BB3D chunk are not read.
        Body file(bytes, 0, bytes.size());
        std::string tag;
        // Body has no default constructor; readChunk overwrites this empty span.
        Body root(bytes, 0, 0);
        if (!file.readChunk(tag, root) || tag != "BB3D")
            return std::string("not a B3D file: no whole BB3D chunk at its start");
        std::int32_t version = 0;
        // The version must be present but its value is not checked.
        if (!root.readInt(version))
            return std::string("the BB3D chunk holds no version");
        // The root starts at depth 0, so a NODE directly under BB3D is at depth 1.
        return children(root, "BB3D", 0);
    }

    std::vector<std::string> textures;

private:
    Problem children(Body& parent, const char* parentTag, int depth)
    {
        while (!parent.atEnd())
        {
            std::string tag;
            Body body(bytes, 0, 0);
            const std::size_t at = parent.position();
            // On failure the message names the offset where the chunk began, not where reading
            // stopped.
            if (!parent.readChunk(tag, body))
                return "a chunk at byte " + std::to_string(at) + " does not fit inside its " + parentTag + " chunk";
            // Each level adds its own prefix, for example "NODE chunk at byte 12: MESH chunk at
            // byte 60: no brush".
            if (Problem problem = chunk(tag, body, parentTag, depth))
                return printable(tag) + " chunk at byte " + std::to_string(at) + ": " + *problem;
        }
        return std::nullopt;
    }

    // Each parent reads only the chunks it knows, as the engine's reader does; it skips
    // the others whole.
    Problem chunk(const std::string& tag, Body& body, const std::string& parent, int depth)
    {
        // Depth matters only for NODE; every other reader restarts at 0 or ignores it.
        if (parent == "BB3D" && tag == "TEXS")
            return readTextures(body);
        if (parent == "BB3D" && tag == "BRUS")
            return readBrushes(body);
        if ((parent == "BB3D" || parent == "NODE") && tag == "NODE")
            return readNode(body, depth + 1);
        if (parent == "NODE" && tag == "MESH")
            return readMesh(body);
        if (parent == "NODE" && tag == "BONE")
            return readBone(body);
        if (parent == "NODE" && tag == "KEYS")
            return readKeys(body);
        if (parent == "NODE" && tag == "ANIM")
            return readAnimation(body);
        if (parent == "MESH" && tag == "VRTS")
            return readVertices(body);
        if (parent == "MESH" && tag == "TRIS")
            return readTriangles(body);
        return std::nullopt;
    }

    // A brush keeps pointers into the texture list: a list that grows after a brush
    // leaves them dangling.
    Problem readTextures(Body& body)
    {
        // brushesRead also catches an earlier BRUS chunk that held no brushes, where brushCount is
        // still 0.
        if (brushCount > 0 || brushesRead)
            return std::string("textures listed after the brushes");
        while (!body.atEnd())
        {
            std::string name;
            // Checking the 28 record bytes first means the two integer reads below cannot fail, so
            // their results go unchecked.
            if (!body.readString(name) || body.left() < kTextureRecord)
                return std::string("a texture record that does not fit");
            std::int32_t flags = 0, blend = 0;
            body.readInt(flags);
            body.readInt(blend);
            if (!body.readFloats(5))
                return std::string("a texture placed by a number that is not finite");
            // Every record counts, empty names included, because brush ids index all records; only
            // named textures are listed. An id therefore need not match a position in textures.
            ++textureCount;
            if (!name.empty())
                textures.push_back(name);
        }
        return std::nullopt;
    }

    Problem readBrushes(Body& body)
    {
        // Set before any check, so even a BRUS chunk that fails makes later textures an error.
        brushesRead = true;
        std::int32_t layers = 0;
        if (!body.readInt(layers))
            return std::string("no texture layer count");
        // A negative count becomes a huge unsigned one. For example, -1 gives 4294967295 ids,
        // about 17 GB, so any brush record fails to fit. An empty BRUS body with such a count
        // still passes, since the loop never runs.
        const std::uint64_t idBytes = std::uint64_t(std::uint32_t(layers)) * 4;
        // Ids beyond MATERIAL_MAX_TEXTURES are read past but not range-checked.
        const std::uint32_t used = std::min<std::uint32_t>(std::uint32_t(layers), irr::video::MATERIAL_MAX_TEXTURES);
        while (!body.atEnd())
        {
            std::string name;
            // The size check covers colour, shininess, blend, effects and every id, so the
            // unchecked integer reads below cannot fail.
            if (!body.readString(name) || body.left() < kBrushRecord + idBytes)
                return std::string("a brush record that does not fit");
            if (!body.readColour(4) || !body.readFloats(1))
                return std::string("a brush colour outside 0..1 or not finite");
            std::int32_t blend = 0, effects = 0;
            body.readInt(blend);
            body.readInt(effects);
            for (std::uint32_t layer = 0; layer < std::uint32_t(layers); ++layer)
            {
                std::int32_t texture = 0;
                body.readInt(texture);
                // -1 is allowed; the other valid ids run from 0 to textureCount - 1.
                if (layer < used && (texture < -1 || texture >= textureCount))
                    return "a brush naming texture " + std::to_string(texture) + " of " + std::to_string(textureCount);
            }
            ++brushCount;
        }
        return std::nullopt;
    }

    Problem readNode(Body& body, int depth)
    {
        // With the top NODE at depth 1, kMaxNodeDepth levels of nodes are accepted.
        if (depth > B3dCheck::kMaxNodeDepth)
            return "nodes nested deeper than " + std::to_string(B3dCheck::kMaxNodeDepth);
        std::string name;
        // The 40 bytes are checked before reading, so a short header reports as not fitting rather
        // than as not finite.
        if (!body.readString(name) || body.left() < std::size_t(kNodeFloats) * 4)
            return std::string("a node header that does not fit");
        if (!body.readFloats(kNodeFloats))
            return std::string("a node placed by a number that is not finite");
        // Children keep this depth; chunk adds one only for a nested NODE.
        return children(body, "NODE", depth);
    }

    Problem brushInRange(std::int32_t brush) const
    {
        // Valid brushes are -1 and 0 to brushCount - 1; with no brushes read, only -1 passes.
        if (brush < -1 || brush >= brushCount)
            return "brush " + std::to_string(brush) + " of " + std::to_string(brushCount);
        return std::nullopt;
    }

    // A mesh's vertex numbers count from where its vertices begin in the file's list.
    Problem readMesh(Body& body)
    {
        std::int32_t brush = 0;
        if (!body.readInt(brush))
            return std::string("no brush");
        if (Problem problem = brushInRange(brush))
            return "a mesh naming " + *problem;
        // Must be set before the mesh's VRTS chunk is read, so that the vertex ids in its TRIS
        // chunks count from this mesh's first vertex.
        meshStart = vertexCount;
        return children(body, "MESH", 0);
    }

    Problem readVertices(Body& body)
    {
        std::int32_t flags = 0, sets = 0, perSet = 0;
        if (!body.readInt(flags) || !body.readInt(sets) || !body.readInt(perSet))
            return std::string("a vertex header that does not fit");
        if (sets < 0 || sets > kMostCoordinateSets || perSet < 0 || perSet > kMostCoordinatesPerSet)
            return std::to_string(sets) + " texture coordinate sets of " + std::to_string(perSet);
        // Bit 0 adds three normal floats and bit 1 four colour floats.
        const bool normals = flags & 1, colours = flags & 2;
        // For example, normals, colours and 2 sets of 2 give 3 + 3 + 4 + 4 = 14 floats, or 56
        // bytes a vertex. The product is between 0 and 6 after the check above, and the divisor is
        // never 0.
        const std::size_t floats = 3 + (normals ? 3 : 0) + (colours ? 4 : 0) + std::size_t(sets * perSet);
        if (body.left() % (floats * 4) != 0)
            return std::string("vertex records that do not fill the chunk");
        while (!body.atEnd())
        {
            // The position and the normal are read as one run of six floats.
            if (!body.readFloats(normals ? 6 : 3) || (colours && !body.readColour(4)) ||
                !body.readFloats(sets * perSet))
                return "vertex " + std::to_string(vertexCount - meshStart) +
                       " holds a number that is not finite or a colour outside 0..1";
            // Counts vertices across all meshes. Several VRTS chunks in one mesh add to the same
            // mesh.
            ++vertexCount;
        }
        return std::nullopt;
    }

    Problem readTriangles(Body& body)
    {
        std::int32_t brush = 0;
        if (!body.readInt(brush))
            return std::string("no brush");
        if (Problem problem = brushInRange(brush))
            return "triangles naming " + *problem;
        // Each triangle is three 4-byte ids; the check means the unchecked reads cannot fail.
        if (body.left() % 12 != 0)
            return std::string("triangle records that do not fill the chunk");
        // Only the vertices read since meshStart count, so a TRIS chunk that comes before its VRTS
        // chunk rejects every id.
        const std::uint64_t vertices = vertexCount - meshStart;
        while (!body.atEnd())
            for (int corner = 0; corner < 3; ++corner)
            {
                std::int32_t vertex = 0;
                body.readInt(vertex);
                // For example, a mesh with 4 vertices accepts ids 0 to 3 and rejects 4.
                if (vertex < 0 || std::uint64_t(vertex) >= vertices)
                    return "a triangle naming vertex " + std::to_string(vertex) + " of " + std::to_string(vertices);
            }
        return std::nullopt;
    }

    Problem readBone(Body& body)
    {
        // Each weight is a 4-byte vertex id followed by a 4-byte float.
        if (body.left() % 8 != 0)
            return std::string("weight records that do not fill the chunk");
        // Vertex ids count against the mesh read last, which may belong to an earlier node.
        const std::uint64_t vertices = vertexCount - meshStart;
        while (!body.atEnd())
        {
            std::int32_t vertex = 0;
            body.readInt(vertex);
            if (vertex < 0 || std::uint64_t(vertex) >= vertices)
                return "a weight on vertex " + std::to_string(vertex) + " of " + std::to_string(vertices);
            if (!body.readFloats(1))
                return std::string("a weight that is not finite");
        }
        return std::nullopt;
    }

    Problem readKeys(Body& body)
    {
        std::int32_t flags = 0;
        if (!body.readInt(flags))
            return std::string("no key flags");
        // Flag bits 1 and 2 add three floats each, and bit 4 adds four. For example, flags 7 make
        // each record 4 + 40 = 44 bytes, and flags 0 make 4-byte records of only a frame number.
        const int floats = (flags & 1 ? 3 : 0) + (flags & 2 ? 3 : 0) + (flags & 4 ? 4 : 0);
        if (body.left() % (4 + std::size_t(floats) * 4) != 0)
            return std::string("key records that do not fill the chunk");
        while (!body.atEnd())
        {
            std::int32_t frame = 0;
            body.readInt(frame);
            if (!body.readFloats(floats))
                return "key of frame " + std::to_string(frame) + " holds a number that is not finite";
        }
        return std::nullopt;
    }

    Problem readAnimation(Body& body)
    {
        std::int32_t flags = 0, frames = 0;
        // The body must be exactly 12 bytes: two integers, then one finite float.
        if (body.left() != 12 || !body.readInt(flags) || !body.readInt(frames) || !body.readFloats(1))
            return std::string("an animation record that is not three numbers, finite");
        return std::nullopt;
    }

    const std::string& bytes;
    // Counts every texture record, named or not, for the brush id checks.
    std::int32_t textureCount = 0;
    std::int32_t brushCount = 0;
    bool brushesRead = false;
    std::uint64_t vertexCount = 0; // every vertex read so far, in every mesh
    std::uint64_t meshStart = 0; // where the vertices of the mesh read last begin
};
} // namespace

// Returns the first problem. The texture list is written only on success, and only when a target
// is given.
std::optional<std::string> B3dCheck::findProblem(const std::string& bytes, std::vector<std::string>* textures)
{
    B3dWalk walk(bytes);
    if (Problem problem = walk.walk())
        return problem;
    // Moved out, since the walk ends here.
    if (textures)
        *textures = std::move(walk.textures);
    return std::nullopt;
}
