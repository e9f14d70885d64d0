/*
 * Checks a name that a map gives for a mesh, image or sound file. findProblem returns no value for
 * an empty or acceptable name, and otherwise a message that starts with the kind's description.
 * The tests run in a fixed order: printable ASCII, not absolute, no colon, no backslash, no ".."
 * part, and then an extension from the kind's list.
 */
#include "world/MapNameRule.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace
{
using Problem = std::optional<std::string>;

// The extensions the game's readers take, named as those readers name them.
const std::initializer_list<const char*> kMeshExtensions = {"b3d"};
const std::initializer_list<const char*> kImageExtensions = {"png", "jpg", "jpeg"};
const std::initializer_list<const char*> kSoundExtensions = {"wav", "ogg", "mp3"};
// A refused name is quoted in the log line up to this many characters.
constexpr std::size_t kMostQuoted = 80;

// Sound, and any value outside the three cases, falls through to the sound extensions.
const std::initializer_list<const char*>& extensionsOf(MapFileKind kind)
{
    switch (kind)
    {
    case MapFileKind::Mesh:
        return kMeshExtensions;
    case MapFileKind::Image:
        return kImageExtensions;
    case MapFileKind::Sound:
        break;
    }
    return kSoundExtensions;
}

bool isPrintableAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Walks the parts between slashes. A part counts only when it is exactly "..", so "a/../b" is true
// and "a..b" is false.
bool hasParentPart(const std::string& name)
{
    std::size_t start = 0;
    while (start <= name.size())
    {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        // compare with the part's length matches only a whole part. At start == size the empty
        // last part is compared and never matches.
        if (name.compare(start, slash - start, "..") == 0)
            return true;
        start = slash + 1;
    }
    return false;
}

std::string quoted(const std::string& name)
{
    return "'" + name.substr(0, kMostQuoted) + "'";
}
} // namespace

std::string MapNameRule::describe(MapFileKind kind)
{
    switch (kind)
    {
    case MapFileKind::Mesh:
        return "a mesh";
    case MapFileKind::Image:
        return "an image";
    case MapFileKind::Sound:
        break;
    }
    return "a sound";
}

std::string MapNameRule::extensionOf(const std::string& name)
{
    // Takes the text after the last dot and lowercases it, so "Tree.PNG" gives "png".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return "";
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

std::optional<std::string> MapNameRule::findProblem(const std::string& name, MapFileKind kind)
{
    if (name.empty())
        return std::nullopt;
    const std::string what = describe(kind);
    // Unlike the later messages, this one does not quote the name.
    if (!isPrintableAscii(name))
        return what + " named beyond ASCII";
    if (name.front() == '/')
        return what + " named by an absolute path, " + quoted(name);
    if (name.find(':') != std::string::npos)
        return what + " named with a drive or device, " + quoted(name);
    if (name.find('\\') != std::string::npos)
        return what + " named with a backslash, " + quoted(name);
    if (hasParentPart(name))
        return what + " named through '..', " + quoted(name);
    const std::string extension = extensionOf(name);
    const auto& allowed = extensionsOf(kind);
    // A name without a dot has an empty extension, which no list holds.
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* e) { return extension == e; }))
        return what + " of a format the game's maps do not use, " + quoted(name);
    return std::nullopt;
}
