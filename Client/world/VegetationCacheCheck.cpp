#include "world/VegetationCacheCheck.h"

#include "world/SceneXmlCheck.h"

#include <cctype>

std::optional<std::string> VegetationCacheCheck::findProblem(const std::string& bytes)
{
    if (bytes.size() > kMaxBytes)
        return std::string("too large");
    // The patches follow each other at the top level: the check puts them under one root,
    // after the declaration when there is one.
    std::size_t body = 0;
    if (bytes.compare(0, 5, "<?xml") == 0)
    {
        const std::size_t end = bytes.find("?>");
        if (end == std::string::npos)
            return std::string("the declaration does not end");
        body = end + 2;
    }
    std::string checked = bytes.substr(0, body) + "<cache>";
    for (std::size_t i = body; i < bytes.size(); ++i)
    {
        checked += bytes[i];
        const unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if (bytes[i] == '"' && (std::isalpha(next) || next == '_'))
            checked += ' ';
    }
    checked += "</cache>";
    SceneXmlCheck check;
    check.feed(checked.data(), checked.size());
    return check.finish();
}
