// Map paths come from game servers. MapScene::isAllowedMapPath never accepts an absolute path,
// a "..", a path that resolves outside the working directory or anything but a regular
// file; and it accepts every path that meets the rule. The fuzzer works in a scratch
// folder holding each kind of thing a path can name, and checks each answer against the
// rule worked out here again with the C library's realpath and stat.
#include "world/World.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string gScratch; // canonical: the working directory while fuzzing

void removeScratch()
{
    std::error_code ignored;
    fs::remove_all(gScratch, ignored);
}

// A file, a folder, links that stay inside and links that leave, a loop and a pipe.
void makeScratch()
{
    char folder[] = "/tmp/fuzz_map_paths.XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    gScratch = fs::canonical(folder).string();
    std::atexit(removeScratch);
    fs::create_directories("maps/sub");
    std::ofstream("maps/good.map") << "x";
    std::ofstream("maps/sub/deep.map") << "x";
    fs::create_symlink("maps/good.map", "inside.map");
    fs::create_symlink("maps", "maps_link");
    fs::create_symlink("/etc/hostname", "escape.map");
    fs::create_symlink("/", "root");
    fs::create_symlink("loop.map", "loop.map");
    fs::create_symlink("missing.map", "dangling.map");
    if (mkfifo("pipe.map", 0600) != 0)
        std::abort();
}

bool hasParentStep(const std::string& path)
{
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        start = end + 1;
    }
    return false;
}

bool meetsTheRule(const std::string& path)
{
    if (path.empty() || path[0] == '/' || hasParentStep(path))
        return false;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return false;
    const std::string target = resolved;
    if (target.compare(0, gScratch.size() + 1, gScratch + "/") != 0)
        return false;
    struct stat status;
    return stat(resolved, &status) == 0 && S_ISREG(status.st_mode);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    makeScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The path arrives as a NUL-terminated field: nothing after a NUL is part of it.
    std::string path(reinterpret_cast<const char*>(data), size);
    path.resize(std::min(path.find('\0'), path.size()));
    if (MapScene::isAllowedMapPath(path.c_str()) != meetsTheRule(path))
        std::abort();
    return 0;
}
