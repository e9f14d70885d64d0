#include "world/SceneFileNames.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

namespace
{
using Problem = std::optional<std::string>;

// The extensions the game's readers take: B3D for meshes; PNG and JPEG for images, named as
// those two loaders name them.
const std::initializer_list<const char*> kMeshExtensions = {"b3d"};
const std::initializer_list<const char*> kImageExtensions = {"png", "jpg", "jpeg"};
// A refused name is quoted in the log line up to this many characters.
constexpr std::size_t kMostQuoted = 80;

enum class FileKind
{
    None,
    Mesh,
    Image
};

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// "Texture" and one or more digits: the engine's name of a material's texture layer.
bool isTextureLayerName(const std::string& name)
{
    const std::size_t prefix = std::strlen("Texture");
    return name.size() > prefix && equalsIgnoringCase(name.substr(0, prefix), "Texture") &&
           std::all_of(name.begin() + prefix, name.end(), [](char c) { return std::isdigit(c) != 0; });
}

// What the attribute of that name opens; a texture element always names an image.
FileKind kindOf(const std::string& element, const std::string& name)
{
    if (equalsIgnoringCase(element, "texture"))
        return FileKind::Image;
    if (equalsIgnoringCase(name, "Mesh"))
        return FileKind::Mesh;
    if (equalsIgnoringCase(name, "Heightmap") || equalsIgnoringCase(name, "LeafTexture") || isTextureLayerName(name))
        return FileKind::Image;
    return FileKind::None;
}

// The engine's extension: what follows the last dot.
bool hasAllowedExtension(const std::string& file, FileKind kind)
{
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = file.substr(dot + 1);
    for (const char* allowed : kind == FileKind::Mesh ? kMeshExtensions : kImageExtensions)
        if (equalsIgnoringCase(extension, allowed))
            return true;
    return false;
}

const char* attributeOf(const char** attributes, const char* wanted)
{
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        if (std::strcmp(pair[0], wanted) == 0)
            return pair[1];
    return nullptr;
}
} // namespace

std::optional<std::string> SceneFileNames::findProblem(const char* elementName, const char** attributes)
{
    const std::string element = elementName ? elementName : "";
    const char* nameValue = attributeOf(attributes, "name");
    const std::string name = nameValue ? nameValue : "";
    if (!isAscii(name))
        return "an attribute named beyond ASCII";
    const FileKind kind = kindOf(element, name);
    if (kind == FileKind::None)
        return std::nullopt;
    const char* fileValue = attributeOf(attributes, "value");
    const std::string file = fileValue ? fileValue : "";
    if (file.empty())
        return std::nullopt;
    const std::string what = kind == FileKind::Mesh ? "a mesh" : "an image";
    if (!isAscii(file))
        return what + " named beyond ASCII";
    if (!hasAllowedExtension(file, kind))
        return what + " of a format the game's maps do not use, '" + file.substr(0, kMostQuoted) + "'";
    return std::nullopt;
}
