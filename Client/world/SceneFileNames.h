#pragma once

#include <optional>
#include <string>

class MapFileLookup;

// The files a scene may make the engine open. The engine picks a mesh loader by the name's
// extension alone, and most of its loaders (among them the XML ones for ".irrmesh" and
// Collada's ".dae" and ".xml") crash on crafted input; the Collada loader even reads
// through a null pointer on a well-formed document. So a scene may name only the formats
// the game's maps use, by names that keep to the map name rule (MapNameRule), and each
// name must lead into the map's archive or the media tree (MapFileLookup).
//
// The check looks at every element, wherever it stands, since the engine reads attributes
// by name and of any type wherever an attribute block stands:
// - a "Mesh" (mesh nodes, animated and octree nodes, water) names a mesh;
// - a "Heightmap" (terrain), a "LeafTexture" (trees), a "Texture1", "Texture2", ...
//   (materials) and every texture element name an image.
// An attribute's own name beyond ASCII is refused: the engine keeps only the low byte of
// each character, so it could read as one of those.
class SceneFileNames
{
public:
    // Why the element, with its attributes as expat gives them (name, value, ..., null),
    // names a file the engine must not open; nothing when it names none or an allowed one.
    static std::optional<std::string> findProblem(const char* element, const char** attributes,
                                                  const MapFileLookup& files);
};
