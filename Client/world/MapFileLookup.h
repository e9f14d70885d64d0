#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace irr
{
namespace io
{
class IFileSystem;
} // namespace io
} // namespace irr

// Where a file name a map gives really leads while the map's archive is mounted, and
// whether it may go there. The engine's texture loader asks the disk before the archives
// (it tries the absolute path first), so a name that exists on disk is the disk's: it must
// be a regular file of the media tree (never a FIFO or device, which would block the load,
// nor the player's own files). A name the disk does not hold is the archive's when an entry
// of the map has it, and otherwise names nothing: the engine opens nothing for it.
class MapFileLookup
{
public:
    enum class Place
    {
        Nowhere,
        Archive,
        Media
    };

    struct Found
    {
        Place place = Place::Nowhere;
        std::optional<std::string> problem; // set: the name must not be opened
    };

    // Whether the map's archive holds an entry of the name, matched as the engine's file
    // list matches it (case ignored, '\\' as '/').
    using EntryTest = std::function<bool(const std::string&)>;

    explicit MapFileLookup(EntryTest isEntry);
    // The entries of an archive that is about to be mounted, as its headers name them.
    static MapFileLookup ofEntries(const std::vector<std::string>& names);
    // The archives the engine's file system has mounted now.
    static MapFileLookup ofMounted(irr::io::IFileSystem& files);
    // No archive: a scene file that is not in one.
    static MapFileLookup withoutArchive();

    // Where the engine would open the path (relative to the working folder, or absolute).
    Found find(const std::string& path) const;

    // Whether the path is a regular file inside the folder (relative to the working
    // folder; links are followed, so a media tree installed elsewhere and linked counts).
    static bool isRegularFileInside(const std::string& path, const std::string& folder);
    // The folder every file a map may take from the disk lies in.
    static const char* const kMediaFolder;

private:
    EntryTest isEntry;
};
