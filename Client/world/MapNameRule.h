#pragma once

#include <optional>
#include <string>

// What a map names a file for: the mesh and image readers, or the sound layer.
enum class MapFileKind
{
    Mesh,
    Image,
    Sound
};

// The one rule for every file name a map gives: a scene's attributes, the textures its B3D
// meshes name, its ambient sound. A name is read by the engine's file system, or by
// libsndfile, exactly as it stands, so it must not be able to lead anywhere but into the
// map's own archive or the game's media tree:
// - printable ASCII only (the engine keeps the low byte of each character, so a name
//   beyond ASCII could open what was never checked);
// - relative: no leading '/', no drive or device name (no ':');
// - no '\\' (the engine reads it as '/' inside an archive, the disk does not) and no ".."
//   part;
// - an extension of a format the game's readers take for that kind: B3D meshes, PNG or
//   JPEG images, WAV, Ogg or MP3 sounds.
// Where a name that passes really leads is MapFileLookup's question.
class MapNameRule
{
public:
    // Why the name must not be followed; nothing when it may. An empty name names no file.
    static std::optional<std::string> findProblem(const std::string& name, MapFileKind kind);
    // "a mesh", "an image", "a sound": how a refusal names the kind.
    static std::string describe(MapFileKind kind);
    // A name's engine extension: what follows the last dot, lower-cased ("" without one).
    static std::string extensionOf(const std::string& name);
};
