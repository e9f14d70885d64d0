/*
 * Checks one element from the scene's XML. It scans expat's null-ended name/value pairs for "name"
 * and "value", and decides from the element and the name whether the value is a file the engine
 * would open. Such a value goes first to the map name rule, then to the file lookup. Names compare
 * ignoring case, and the first problem found comes back as text.
 */
#include "world/SceneFileNames.h"

#include "world/MapFileLookup.h"
#include "world/MapNameRule.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
bool equalsIgnoringCase(const std::string& a, const char* b)
{
    // The length check comes first, so std::equal never reads past the end of b.
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool isAscii(const std::string& text)
{
    // The cast makes bytes 0x80 and above compare as large values, not negative ones.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// "Texture" and one or more digits: the engine's name of a material's texture layer.
bool isTextureLayerName(const std::string& name)
{
    const std::size_t prefix = std::strlen("Texture");
    // "Texture1" and "texture12" match; "Texture" alone and "TextureA" do not.
    return name.size() > prefix && equalsIgnoringCase(name.substr(0, prefix), "Texture") &&
           std::all_of(name.begin() + prefix, name.end(), [](char c) { return std::isdigit(c) != 0; });
}

// What the attribute of that name opens, if anything; a texture element always names an
// image.
std::optional<MapFileKind> kindOf(const std::string& element, const std::string& name)
{
    // Checked before the name, so every attribute value of a texture element counts as an image.
    if (equalsIgnoringCase(element, "texture"))
        return MapFileKind::Image;
    if (equalsIgnoringCase(name, "Mesh"))
        return MapFileKind::Mesh;
    if (equalsIgnoringCase(name, "Heightmap") || equalsIgnoringCase(name, "LeafTexture") || isTextureLayerName(name))
        return MapFileKind::Image;
    return std::nullopt;
}

const char* attributeOf(const char** attributes, const char* wanted)
{
    // Tolerates a null array. It steps two at a time over name and value, and the first match
    // wins.
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        if (std::strcmp(pair[0], wanted) == 0)
            return pair[1];
    return nullptr;
}
} // namespace

std::optional<std::string> SceneFileNames::findProblem(const char* elementName, const char** attributes,
                                                       const MapFileLookup& files)
{
    const std::string element = elementName ? elementName : "";
    const char* nameValue = attributeOf(attributes, "name");
    const std::string name = nameValue ? nameValue : "";
    // Checked before the kind, so a non-ASCII name is refused even when it would name no file.
    if (!isAscii(name))
        return std::string("an attribute named beyond ASCII");
    const std::optional<MapFileKind> kind = kindOf(element, name);
    if (!kind)
        return std::nullopt;
    const char* fileValue = attributeOf(attributes, "value");
    const std::string file = fileValue ? fileValue : "";
    // An empty value names no file and passes.
    if (file.empty())
        return std::nullopt;
    if (std::optional<std::string> problem = MapNameRule::findProblem(file, *kind))
        return problem;
    // The lookup's text is prefixed with the kind's description.
    if (std::optional<std::string> problem = files.find(file).problem)
        return MapNameRule::describe(*kind) + " that " + *problem;
    return std::nullopt;
}
