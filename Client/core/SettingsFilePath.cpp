#include "core/SettingsFilePath.h"

#include "core/Logger.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>

namespace
{
// The kernel's own limit on links followed in one path.
constexpr int kMostLinksFollowed = 40;
// A save writes its temporary and renames it within moments: one this old is left over.
constexpr time_t kStaleAfterSec = 60;
// A save's temporary is hidden and carries a mark nobody types by hand, so that a copy the
// user made beside the file ("client.ini.backup", "client.ini.241214") is never taken
// for one: ".client.ini.brakmor-save-" and mkstemp's six letters or digits.
constexpr const char* kTemporaryMark = ".brakmor-save-";
constexpr size_t kTemporarySuffixLength = 6;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string temporaryPrefix(const std::string& fileName)
{
    return "." + fileName + kTemporaryMark;
}

// A name save() gives its temporary: the marked prefix and six letters or digits. Leftovers
// of older saves, named "client.ini." and six characters, cannot be told from a user's own
// copy and are left alone.
bool isTemporaryName(const std::string& name, const std::string& fileName)
{
    const std::string prefix = temporaryPrefix(fileName);
    if (name.size() != prefix.size() + kTemporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool isStaleOwnFile(const std::string& path, time_t now)
{
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
           now - info.st_mtime >= kStaleAfterSec;
}
} // namespace

std::string SettingsFilePath::followLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < kMostLinksFollowed; ++hop)
    {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof(target) - 1);
        if (length < 0)
            return current; // no link (or none to read): this is the file
        const std::string named(target, static_cast<size_t>(length));
        current = named[0] == '/' ? named : folderOf(current) + named;
    }
    return path;
}

std::string SettingsFilePath::temporaryPattern(const std::string& target)
{
    const std::string folder = folderOf(target);
    return folder + temporaryPrefix(target.substr(folder.size())) + std::string(kTemporarySuffixLength, 'X');
}

// Beside the link too: a save before saves went through links made them there.
void SettingsFilePath::removeStaleTemporaries(const std::string& path)
{
    const std::string target = followLinks(path);
    removeStaleTemporariesBeside(path);
    if (target != path)
        removeStaleTemporariesBeside(target);
}

void SettingsFilePath::removeStaleTemporariesBeside(const std::string& file)
{
    const std::string folder = folderOf(file);
    const std::string fileName = file.substr(folder.size());
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string candidate = folder + entry->d_name;
        if (isTemporaryName(entry->d_name, fileName) && isStaleOwnFile(candidate, now) &&
            std::remove(candidate.c_str()) == 0)
            Logger::getInstance().logf(1, "Removed %s, left over by a save that did not finish", candidate.c_str());
    }
    ::closedir(listing);
}
