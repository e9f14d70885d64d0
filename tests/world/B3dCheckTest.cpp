// The check a B3D mesh passes before the engine's B3D reader sees it.
#include "world/B3dCheck.h"
#include "support/B3dBuilder.h"
#include "support/ZipContents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using B = B3dBuilder;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which
// findProblem refuses as "not a B3D file", so a bad path makes the check fail.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(B3dCheck, SoundMeshesPassAndHandOutTheirTextureNames)
{
    std::vector<std::string> textures;
    // value_or("sound") turns the empty optional of an accepted mesh into "sound", so a refusal
    // fails this comparison and its text appears in the failure message.
    EXPECT_EQ(B3dCheck::findProblem(B::sound(), &textures).value_or("sound"), "sound");
    // Only the names the mesh lists are handed out, here the single "t.png" of B::sound().
    EXPECT_EQ(textures, std::vector<std::string>{"t.png"});

    // Every reference here is -1 for none: the brush names no texture layer, the mesh and its
    // triangles name no brush, and the only texture record has an empty name.
    B3dBuilder untextured;
    untextured.textures = B::chunk("TEXS", B::textureRecord(""));
    untextured.brushChunk = B::brushes(1, {B::brushRecord({-1})});
    untextured.meshBrush = -1;
    untextured.triangleChunk = B::triangles(-1, {0, 1, 2, 2, 1, 0});
    // An unknown chunk tag at the top level is accepted and skipped.
    untextured.topExtra = B::chunk("XTRA", "anything the engine skips");
    EXPECT_EQ(B3dCheck::findProblem(untextured.bytes(), &textures).value_or("sound"), "sound");
    // The vector still held "t.png" from the first call, so this shows that findProblem replaces
    // its contents rather than appending to them, and that an empty texture name is not handed
    // out.
    EXPECT_TRUE(textures.empty());
}

// Every mesh the game ships: the media tree's models and the maps' rocks.
TEST(B3dCheck, EveryGeneratedMeshPasses)
{
    int meshes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("media"))
        if (entry.path().extension() == ".b3d")
        {
            ++meshes;
            EXPECT_EQ(B3dCheck::findProblem(fileBytes(entry.path())).value_or("sound"), "sound") << entry.path();
        }
    // The count guards against a run from the wrong working folder, where the loop would find no
    // mesh and every check would pass without checking anything.
    EXPECT_GT(meshes, 20);
    for (const char* map : {"proving_ground", "valley", "tundra"})
    {
        // Maps are zip archives; each rock is taken from one by its entry path, such as
        // "valley/rock1.b3d".
        const std::string archive = fileBytes(std::string("media/maps/") + map + ".map");
        for (const char* rock : {"/rock1.b3d", "/rock2.b3d"})
            EXPECT_EQ(B3dCheck::findProblem(ZipContents::entry(archive, map + std::string(rock))).value_or("sound"),
                      "sound")
                << map << rock;
    }
}

// Starts from a default builder and applies one change; the lambdas in the cases capture nothing,
// so they convert to this plain function pointer.
B3dBuilder with(void (*change)(B3dBuilder&))
{
    B3dBuilder mesh;
    change(mesh);
    return mesh;
}

// Builds depth NODE chunks in all, one leaf plus depth-1 wrappers around it: depth 3 gives NODE
// n(NODE n(NODE leaf)), under a BB3D root of version 1.
std::string nestedNodes(int depth)
{
    std::string node = B::chunk("NODE", B::nodeHeader("leaf"));
    for (int level = 1; level < depth; ++level)
        node = B::chunk("NODE", B::nodeHeader("n") + node);
    return B::chunk("BB3D", B::i32(1) + node);
}

// Each shape makes the engine's reader read or write out of bounds, keep a dangling
// pointer, divide by zero or turn a number that is not finite into an integer; each case
// names the part of the reason the refusal gives.
TEST(B3dCheck, MeshesTheEnginesReaderWouldMisreadAreRefusedWithTheirReason)
{
    // reason is matched as a substring of the problem text, so "not a B3D file" matches any longer
    // wording that contains it.
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // A copy of the sound mesh whose root length is then corrupted.
    std::string longRoot = B::sound();
    longRoot[4] = char(0xFF); // the BB3D chunk claims more than the file holds
    const std::vector<Case> cases = {
        {"no B3D at all", "PK\x03\x04 not a mesh", "not a B3D file"},
        {"empty", "", "not a B3D file"},
        {"a root longer than the file", longRoot, "not a B3D file"},
        {"a root without its version", B::chunk("BB3D", ""), "holds no version"},
        {"a chunk longer than its parent",
         B::chunk("BB3D", B::i32(1) + "TEXS" + B::i32(1000) + B::textureRecord("t.png")), "does not fit inside"},
        {"a negative chunk length", B::chunk("BB3D", B::i32(1) + "NODE" + B::i32(-8)), "does not fit inside"},
        {"three bytes after the last chunk", B::chunk("BB3D", B::i32(1) + "abc"), "does not fit inside its BB3D"},
        {"a texture name without its end", B::chunk("BB3D", B::i32(1) + B::chunk("TEXS", "t.png")),
         "a texture record that does not fit"},
        {"a texture record cut short", B::chunk("BB3D", B::i32(1) + B::chunk("TEXS", B::text("t.png") + B::i32(1))),
         "a texture record that does not fit"},
        {"textures listed after the brushes",
         with([](B3dBuilder& m) { m.topExtra = B::chunk("TEXS", B::textureRecord("u.png")); }).bytes(),
         "textures listed after the brushes"},
        {"a brush naming a texture never listed",
         with([](B3dBuilder& m) { m.brushChunk = B::brushes(1, {B::brushRecord({1})}); }).bytes(),
         "a brush naming texture 1 of 1"},
        {"a brush naming texture -2",
         with([](B3dBuilder& m) { m.brushChunk = B::brushes(1, {B::brushRecord({-2})}); }).bytes(),
         "a brush naming texture -2 of 1"},
        {"a brush of more layers than it holds",
         with([](B3dBuilder& m) { m.brushChunk = B::brushes(1000000, {B::brushRecord({0})}); }).bytes(),
         "a brush record that does not fit"},
        {"a brush colour of 2",
         with([](B3dBuilder& m) { m.brushChunk = B::brushes(1, {B::brushRecord({0}, 2.f)}); }).bytes(),
         "a brush colour outside 0..1"},
        {"a brush colour that is not a number",
         with([](B3dBuilder& m) { m.brushChunk = B::brushes(1, {B::brushRecord({0}, std::nanf(""))}); }).bytes(),
         "a brush colour outside 0..1 or not finite"},
        {"a mesh naming brush 1 of 1", with([](B3dBuilder& m) { m.meshBrush = 1; }).bytes(),
         "a mesh naming brush 1 of 1"},
        {"triangles naming brush -2", with([](B3dBuilder& m) {
                                          // -1 is the value for no brush, and -2 lies below it, so
                                          // it names no brush at all.
                                          m.triangleChunk = B::triangles(-2, {0, 1, 2});
                                      }).bytes(),
         "triangles naming brush -2 of 1"},
        {"a triangle on vertex 3 of 3", with([](B3dBuilder& m) {
                                            // The sound mesh has three vertices, 0 to 2, so 3 is
                                            // one past the end.
                                            m.triangleChunk = B::triangles(0, {0, 1, 3});
                                        }).bytes(),
         "a triangle naming vertex 3 of 3"},
        {"a triangle on vertex -1", with([](B3dBuilder& m) {
                                        // An index below zero is refused like one past the end,
                                        // reported as "-1 of 3".
                                        m.triangleChunk = B::triangles(0, {-1, 1, 2});
                                    }).bytes(),
         "a triangle naming vertex -1 of 3"},
        {"triangles before any vertex", with([](B3dBuilder& m) { std::swap(m.vertexChunk, m.triangleChunk); }).bytes(),
         "a triangle naming vertex 0 of 0"},
        {"a triangle cut short", with([](B3dBuilder& m) {
                                     // Two indices leave 8 bytes where a triangle record of three
                                     // indices needs 12.
                                     m.triangleChunk = B::triangles(0, {0, 1});
                                 }).bytes(),
         "triangle records that do not fill the chunk"},
        {"vertices that do not fill their chunk",
         with([](B3dBuilder& m) { m.vertexChunk = B::chunk("VRTS", m.vertexChunk.substr(8) + B::f32(1.f)); }).bytes(),
         "vertex records that do not fill the chunk"},
        {"three sets of texture coordinates",
         with([](B3dBuilder& m) { m.vertexChunk = B::chunk("VRTS", B::i32(0) + B::i32(3) + B::i32(1)); }).bytes(),
         "3 texture coordinate sets of 1"},
        {"a set of -3 coordinates, which would make the vertex size 0",
         with([](B3dBuilder& m) { m.vertexChunk = B::chunk("VRTS", B::i32(0) + B::i32(1) + B::i32(-3)); }).bytes(),
         "1 texture coordinate sets of -3"},
        {"a vertex that is not a number",
         with([](B3dBuilder& m) {
             // The header gives flags 0, no texture coordinate sets and a set size of 0, so each
             // vertex is three floats and the NaN lands in its Y.
             m.vertexChunk = B::chunk("VRTS", B::i32(0) + B::i32(0) + B::i32(0) + B::floats({0.f, std::nanf(""), 0.f}));
         }).bytes(),
         "vertex 0 holds a number that is not finite"},
        {"a vertex colour of -1",
         with([](B3dBuilder& m) {
             // Flag value 2 adds four colour floats after the position, so the -1 is read as a
             // colour component.
             m.vertexChunk =
                 B::chunk("VRTS", B::i32(2) + B::i32(0) + B::i32(0) + B::floats({0.f, 0.f, 0.f, -1.f, 1.f, 1.f, 1.f}));
         }).bytes(),
         "a colour outside 0..1"},
        {"a weight on vertex 50,000,000 of 3",
         with([](B3dBuilder& m) {
             // Adds a further NODE with a bone whose single weight points far past the mesh's
             // three vertices.
             m.nodeExtra = B::chunk("NODE", B::nodeHeader("b") + B::bone({{50000000, 1.f}}));
         }).bytes(),
         "a weight on vertex 50000000 of 3"},
        {"a weight before any mesh",
         B::chunk("BB3D", B::i32(1) + B::chunk("NODE", B::nodeHeader("b") + B::bone({{0, 1.f}}))),
         "a weight on vertex 0 of 0"},
        {"a weight that is not a number",
         with([](B3dBuilder& m) {
             // The weight names vertex 0, which exists, so the refusal can come only from the NaN
             // value.
             m.nodeExtra = B::chunk("NODE", B::nodeHeader("b") + B::bone({{0, std::nanf("")}}));
         }).bytes(),
         "a weight that is not finite"},
        {"keys that do not fill their chunk",
         with([](B3dBuilder& m) {
             // Flags 1 call for a position of three floats after each frame number, but after
             // frame 1 only two floats follow, four bytes short.
             m.nodeExtra = B::chunk("KEYS", B::i32(1) + B::i32(1) + B::floats({0.f, 0.f}));
         }).bytes(),
         "key records that do not fill the chunk"},
        {"an animation of two numbers",
         with([](B3dBuilder& m) { m.nodeExtra = B::chunk("ANIM", B::i32(0) + B::i32(5)); }).bytes(),
         "an animation record that is not three numbers"},
        {"a node header cut short", B::chunk("BB3D", B::i32(1) + B::chunk("NODE", B::text("n") + B::f32(0.f))),
         "a node header that does not fit"},
        {"a node placed at infinity",
         B::chunk("BB3D",
                  B::i32(1) + B::chunk("NODE", B::text("n") + B::floats({INFINITY, 0, 0, 1, 1, 1, 1, 0, 0, 0}))),
         "a node placed by a number that is not finite"},
        {"nodes nested 65 deep", nestedNodes(B3dCheck::kMaxNodeDepth + 1), "nodes nested deeper than 64"},
    };
    // ASSERT_TRUE ends the whole test at the first mesh that passes, so the cases after it are not
    // reported in that run.
    for (const Case& c : cases)
    {
        const std::optional<std::string> problem = B3dCheck::findProblem(c.bytes);
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.what << ": " << *problem;
    }
    // The boundary case: exactly kMaxNodeDepth levels pass, while one more level is refused in the
    // cases above.
    EXPECT_EQ(B3dCheck::findProblem(nestedNodes(B3dCheck::kMaxNodeDepth)).value_or("sound"), "sound");
}

} // namespace
