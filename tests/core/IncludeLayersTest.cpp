// The folders under Client/ form floors: each may include only the folders its row of the
// table in docs/architecture.md names. The table is read from the page itself, so that the
// page and the tree cannot drift apart: a new include across floors either follows the
// table or changes it where every reader sees it.
#include "support/ClientSources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Floor
{
    std::set<std::string> mayInclude;
    bool everything = false;
};

std::vector<std::string> splitCells(const std::string& row)
{
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    while (std::getline(in, cell, '|'))
        cells.push_back(cell);
    return cells;
}

std::vector<std::string> backticked(const std::string& cell)
{
    static const std::regex code("`([^`]+)`");
    std::vector<std::string> names;
    for (std::sregex_iterator it(cell.begin(), cell.end(), code), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

// The rows of the table whose header starts "| folder | library |": the first backticked
// name of a row's first cell is its folder, the backticked names of its last cell what it
// may include ("everything" for the application).
std::map<std::string, Floor> readFloors()
{
    std::ifstream page(std::filesystem::path(BRAKMOR_SOURCE_DIR) / "docs" / "architecture.md");
    std::map<std::string, Floor> floors;
    bool inTable = false;
    for (std::string line; std::getline(page, line);)
    {
        if (line.rfind("| folder | library |", 0) == 0)
            inTable = true;
        else if (inTable && line.rfind('|', 0) != 0)
            break;
        const std::vector<std::string> cells = splitCells(line);
        if (!inTable || cells.size() < 5 || backticked(cells[1]).empty())
            continue;
        Floor& floor = floors[backticked(cells[1]).front()];
        for (const std::string& name : backticked(cells.back()))
            floor.mayInclude.insert(name);
        floor.everything = cells.back().find("everything") != std::string::npos;
    }
    return floors;
}

// The deepest floor that holds `path` ("ui/menus/Menu.h" is in "ui/menus", not "ui"), or
// "" when no row names its folder.
std::string floorOf(const std::map<std::string, Floor>& floors, const std::string& path)
{
    std::string best;
    for (const auto& [folder, floor] : floors)
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size())
            best = folder;
    return best;
}
} // namespace

TEST(IncludeLayers, EveryFolderHasARowAndIncludesOnlyWhatItsRowAllows)
{
    const std::map<std::string, Floor> floors = readFloors();
    ASSERT_GE(floors.size(), 10u) << "the table of docs/architecture.md was not found or not read";

    static const std::regex include("#include \"([^\"]+)\"");
    for (const ClientSource& source : readClientSources())
    {
        const std::string from = floorOf(floors, source.relative);
        ASSERT_FALSE(from.empty()) << source.relative << ": its folder has no row in docs/architecture.md";
        const Floor& floor = floors.at(from);
        if (floor.everything)
            continue;
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), include), end; it != end; ++it)
        {
            const std::string to = floorOf(floors, (*it)[1]);
            if (to.empty() || to == from)
                continue;
            EXPECT_TRUE(floor.mayInclude.count(to)) << source.relative << " includes " << (*it)[1] << ", but `" << from
                                                    << "` may not include `" << to << "` (docs/architecture.md)";
        }
    }
}
