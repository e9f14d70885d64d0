#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Reads a B3D mesh the way the engine's B3D reader walks it, before that reader sees it.
// The engine's reader trusts the file: it reads chunks and names past their ends, indexes
// its brushes, textures and vertices with the numbers the file gives (a bone's weight on
// vertex 50,000,000 of a 3-vertex mesh reads far out of bounds), keeps pointers into a list
// a later chunk grows, and divides by a vertex size the file can make zero. So a mesh
// reaches it only when
// - every chunk lies within its parent, and the chunks and records of a parent fill it
//   exactly; names end inside their chunk; nodes nest at most kMaxNodeDepth deep;
// - textures are listed before any brush; a brush names a listed texture (or none), a mesh
//   and its triangles a listed brush (or none);
// - a vertex record has at most two sets of at most three texture coordinates; triangles
//   name vertices of their own mesh, bone weights vertices of the mesh read last;
// - every number it stores is finite, and every colour lies in 0..1 (the engine turns
//   colours into bytes).
// The names of the textures it lists are handed out for the caller's name rule.
class B3dCheck
{
public:
    // A skeleton of a few dozen bones nests that deep; the engine's reader calls itself
    // once per nested node.
    static constexpr int kMaxNodeDepth = 64;

    // Why the bytes must not reach the engine's reader; nothing when they may. The texture
    // names the mesh lists (empty ones left out) go into textures.
    static std::optional<std::string> findProblem(const std::string& bytes,
                                                  std::vector<std::string>* textures = nullptr);
};
