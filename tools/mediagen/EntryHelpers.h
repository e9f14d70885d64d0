#pragma once

#include "MediaRegistry.h"

#include <string>

namespace mediagen
{

// Short constructors for registry entries, so recipe tables read as one line each.
inline MediaEntry fileEntry(const std::string& path, MediaKind kind)
{
    MediaEntry entry;
    entry.path = path;
    entry.kind = kind;
    return entry;
}

inline MediaEntry imageEntry(const std::string& path, int width = 0, int height = 0)
{
    MediaEntry entry = fileEntry(path, MediaKind::Image);
    entry.width = width;
    entry.height = height;
    return entry;
}

inline MediaEntry soundEntry(const std::string& path, bool mono)
{
    MediaEntry entry = fileEntry(path, MediaKind::Sound);
    entry.mono = mono;
    return entry;
}

// The full file path of an entry under the run folder.
inline std::string outputPath(const GenContext& context, const MediaEntry& entry)
{
    return context.outRoot + "/" + entry.path;
}

} // namespace mediagen
