/*
 * Walks Client/ below the source directory recursively, reads each regular .cpp or .h file whole,
 * records its path relative to Client/, and returns them sorted by that path.
 */
#include "support/ClientSources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

std::vector<ClientSource> readClientSources()
{
    const std::filesystem::path client = std::filesystem::path(BRAKMOR_SOURCE_DIR) / "Client";
    std::vector<ClientSource> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(client))
    {
        const std::string extension = entry.path().extension().string();
        // Directories, other non-regular entries and every other extension are skipped.
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back({std::filesystem::relative(entry.path(), client).string(), text.str()});
    }
    // The directory walk gives no fixed order, so sorting by relative path keeps the results
    // stable.
    std::sort(sources.begin(), sources.end(),
              [](const ClientSource& a, const ClientSource& b) { return a.relative < b.relative; });
    return sources;
}
