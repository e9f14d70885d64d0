#include "world/MapFileLookup.h"

#include <IFileArchive.h>
#include <IFileList.h>
#include <IFileSystem.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

const char* const MapFileLookup::kMediaFolder = "media";

namespace
{
// A refused name is quoted in the log line up to this many characters.
constexpr std::size_t kMostQuoted = 80;

// As the engine's file list compares names of an archive mounted to ignore case.
std::string asListed(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

std::string quoted(const std::string& name)
{
    return "'" + name.substr(0, kMostQuoted) + "'";
}

// Whether the canonical path lies under the canonical folder.
bool liesUnder(const fs::path& target, const fs::path& folder)
{
    auto mismatch = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
    return mismatch.first == folder.end();
}

// The folder, where it really is, and where each link directly in it really leads: an
// installed media tree may be one link, or a folder of links to the places of its parts.
std::vector<fs::path> realPlacesOf(const fs::path& folder)
{
    std::vector<fs::path> places;
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error)
        return places;
    places.push_back(real);
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_symlink(error))
        {
            const fs::path target = fs::canonical(entry->path(), error);
            if (!error)
                places.push_back(target);
            error.clear();
        }
    return places;
}
} // namespace

MapFileLookup::MapFileLookup(EntryTest isEntry) : isEntry(std::move(isEntry)) {}

MapFileLookup MapFileLookup::ofEntries(const std::vector<std::string>& names)
{
    auto listed = std::make_shared<std::set<std::string>>();
    for (const std::string& name : names)
        listed->insert(asListed(name));
    return MapFileLookup([listed](const std::string& name) { return listed->count(asListed(name)) > 0; });
}

MapFileLookup MapFileLookup::ofMounted(irr::io::IFileSystem& files)
{
    return MapFileLookup([&files](const std::string& name) {
        for (irr::u32 i = 0; i < files.getFileArchiveCount(); ++i)
            if (files.getFileArchive(i)->getFileList()->findFile(name.c_str()) >= 0)
                return true;
        return false;
    });
}

MapFileLookup MapFileLookup::withoutArchive()
{
    return MapFileLookup([](const std::string&) { return false; });
}

// stat and realpath only: neither opens the file, so a FIFO cannot block here.
MapFileLookup::Found MapFileLookup::find(const std::string& path) const
{
    Found found;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!error && fs::exists(status))
    {
        found.place = Place::Media;
        if (!fs::is_regular_file(status))
            found.problem = "names " + quoted(path) + ", which is not a regular file";
        else if (!isRegularFileInside(path, kMediaFolder))
            found.problem = "names " + quoted(path) + ", a file outside the map's archive and the media tree";
        return found;
    }
    if (isEntry(path))
        found.place = Place::Archive;
    return found;
}

bool MapFileLookup::isRegularFileInside(const std::string& path, const std::string& folder)
{
    std::error_code error;
    const fs::path workingFolder = fs::current_path(error);
    if (error)
        return false;
    const fs::path target = fs::canonical(workingFolder / path, error);
    if (error || !fs::is_regular_file(target, error))
        return false;
    const std::vector<fs::path> places = realPlacesOf(workingFolder / folder);
    return std::any_of(places.begin(), places.end(), [&](const fs::path& place) { return liesUnder(target, place); });
}
