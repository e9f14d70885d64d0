// The vegetation cache: the planted patches written as a small XML text, and read back
// from a map archive, thinned to the vegetation quality, instead of planting again.
#include "world/VegetationLoader.h"

#include "core/GameRandom.h"
#include "core/Logger.h"
#include "scene/VegetationPatchSceneNode.h"
#include "world/VegetationCacheCheck.h"
#include "world/VegetationParsing.h"

#include <IFileSystem.h>
#include <IReadFile.h>

#include <fstream>
#include <optional>
#include <string>

namespace
{
// Written relative to the working directory; loadFromXml reads whatever path it is given instead.
const char* const kCacheFile = "vegetation.xml";

// Why the file must not reach the engine's XML reader, or nothing; the whole file is read into
// memory so the check sees exactly the bytes the reader would.
std::optional<std::string> findCacheProblem(irr::io::IFileSystem& files, const irr::io::path& path)
{
    EngineRef<irr::io::IReadFile> file = adoptRef(files.createAndOpenFile(path));
    if (!file)
        return std::nullopt; // the reader cannot open it either, and says so
    const long size = file->getSize();
    // A negative size is refused along with anything over the check's limit, so the cast and the
    // allocation below stay bounded.
    if (size < 0 || static_cast<unsigned long>(size) > VegetationCacheCheck::kMaxBytes)
        return std::string("too large");
    std::string bytes(static_cast<size_t>(size), '\0');
    // A short read is refused rather than checking a truncated copy; an empty file skips the read
    // and is checked with no bytes.
    if (size > 0 && file->read(&bytes[0], static_cast<irr::u32>(size)) != size)
        return std::string("cannot be read whole");
    return VegetationCacheCheck::findProblem(bytes);
}

void writeTriple(std::ostream& out, const char* name, const irr::core::vector3df& v)
{
    // One blank between components, the separator parseVector3 splits at when the cache is read
    // back.
    out << name << "=\"" << v.X << ' ' << v.Y << ' ' << v.Z << '"';
}

void writeColor(std::ostream& out, const char* name, irr::video::SColor color)
{
    out << name << "=\"" << color.getRed() << ' ' << color.getGreen() << ' ' << color.getBlue() << '"';
}

// The instance lines of one group, attributes without a blank between them.
void writeInstances(std::ostream& out, const VegetationPatch& patch, size_t g)
{
    const VegetationGroup& group = *patch.groups[g];
    const auto& positions = patch.positions[g];
    for (size_t i = 0; i < positions.size(); ++i)
    {
        out << "<v ";
        writeTriple(out, "p", positions[i]);
        // A colour is written only for ground-coloured groups and only while the colour list is
        // long enough, so a line may carry p and n without c.
        if (group.useGroundColor && i < patch.colors[g].size())
            writeColor(out, "c", patch.colors[g][i]);
        writeTriple(out, "n", patch.normals[g][i]);
        out << " />\n";
    }
}
} // namespace

void VegetationLoader::writeCache(const PatchTable& patches) const
{
    std::ofstream out(kCacheFile, std::ios::out | std::ios::trunc);
    if (!out)
    {
        Logger::getInstance().log(1, "Unable to create output file");
        return;
    }
    // Counts written groups, one per possible patch node, not patches.
    int written = 0;
    out << "<?xml version=\"1.0\"?>\n";
    for (const auto& patch : patches)
    {
        if (!patch)
            continue;
        out << "<n>\n";
        for (size_t g = 0; g < patch->groups.size(); ++g)
        {
            const auto& positions = patch->positions[g];
            // Empty groups, or groups whose normal count differs from their position count, are
            // left out, so writeInstances can index normals without a check.
            if (positions.empty() || positions.size() != patch->normals[g].size())
                continue;
            out << "<g ";
            // The key colour goes out as red, green, blue; readGroup keyed the group with alpha
            // 255, and parseColor restores 255, so findGroup matches on reading.
            writeColor(out, "c", irr::video::SColor(patch->groups[g]->color));
            out << ">\n";
            writeInstances(out, *patch, g);
            out << "</g>\n";
            ++written;
        }
        out << "</n>\n";
    }
    out.close();
    // close flushes the stream, so a write that failed after a good open is caught here.
    if (!out)
        Logger::getInstance().log(1, "Unable to create output file");
    Logger::getInstance().logf(0, "Patches with Vegetation: %d", written);
}

// One decision per instance: quality 3 keeps all, 2 about one in eleven, 1 one in 21.
bool VegetationLoader::keepByQuality() const
{
    switch (quality)
    {
    case 3:
        return true;
    case 2:
        return gameRand() % 11 == 0;
    case 1:
        return gameRand() % 21 == 0;
    // Any other quality, 0 included, drops every instance, so a cache loaded at quality 0 makes no
    // nodes.
    default:
        return false;
    }
}

void VegetationLoader::loadFromXml(const irr::io::path& path)
{
    // A fresh record of made nodes, so keepPlanting keeps only this load's nodes.
    lastMade.clear();
    Logger& log = Logger::getInstance();
    irr::IrrlichtDevice* engine = getDevice();
    if (engine)
    {
        // Without a device no check runs, but no reader can be made either, so the load fails just
        // below.
        if (const std::optional<std::string> problem = findCacheProblem(*engine->getFileSystem(), path))
        {
            log.logf(1, "Vegetation cache %s refused: %s", path.c_str(), problem->c_str());
            log.logf(0, "Patches with Vegetation: %d", 0);
            return;
        }
    }
    EngineRef<irr::io::IXMLReader> reader;
    if (engine)
        reader = adoptRef(engine->getFileSystem()->createXMLReader(path));
    if (!reader)
    {
        log.log(1, "Unable to create XML Reader");
        log.logf(0, "Patches with Vegetation: %d", 0);
        return;
    }
    log.log(1, "Loading vegetation from XML..");
    std::vector<VegetationPatch> patches;
    long current = -1; // the current group's index in the last patch
    while (reader->read())
    {
        if (reader->getNodeType() != irr::io::EXN_ELEMENT)
            continue;
        const wchar_t* name = reader->getNodeName();
        // Each n element starts a new patch with no group selected; g or v elements before the
        // first n are ignored.
        if (!wcscmp(name, L"n"))
        {
            patches.emplace_back();
            current = -1;
        }
        else if (!wcscmp(name, L"g") && !patches.empty())
        {
            // A g whose colour names no catalogue group leaves current unchanged, so its v lines
            // go to the patch's previous group, or are dropped when none was chosen since the n.
            if (const VegetationGroup* group = findGroup(parseColor(reader->getAttributeValueSafe(L"c"), L" ").color))
                current = static_cast<long>(patches.back().indexOf(group));
        }
        else if (!wcscmp(name, L"v") && !patches.empty())
        {
            const irr::core::vector3df position = parseVector3(reader->getAttributeValueSafe(L"p"), L" ");
            const irr::core::vector3df normal = parseVector3(reader->getAttributeValueSafe(L"n"), L" ");
            // The quality draw comes first, so a random number is drawn for every v of a patch,
            // even for one then dropped for lack of a group.
            if (!keepByQuality() || current < 0)
                continue;
            VegetationPatch& patch = patches.back();
            patch.positions[current].push_back(position);
            patch.normals[current].push_back(normal);
            // Pushed only when the c attribute is present, so the colour list can be shorter than
            // the positions.
            if (const wchar_t* color = reader->getAttributeValue(L"c"))
                patch.colors[current].push_back(parseColor(color, L" "));
        }
    }
    reader = nullptr;
    int nodes = 0;
    for (const VegetationPatch& patch : patches)
        nodes += makeNodes(patch);
    log.logf(0, "Patches with Vegetation: %d", nodes);
}

// One node per group of the patch that has instances and plants to draw; the scene holds it.
int VegetationLoader::makeNodes(const VegetationPatch& patch)
{
    irr::scene::ISceneManager* scene = getDevice()->getSceneManager();
    int made = 0;
    for (size_t g = 0; g < patch.groups.size(); ++g)
    {
        // A group without plant entries has nothing to draw, so it gets no node.
        if (patch.positions[g].empty() || patch.normals[g].empty() || patch.groups[g]->entries.empty())
            continue;
        EngineRef<irr::scene::VegetationPatchSceneNode> node = adoptRef(new irr::scene::VegetationPatchSceneNode(
            scene->getRootSceneNode(), patch.groups[g], patch.positions[g], patch.normals[g], patch.colors[g]));
        lastMade.push_back(node);
        ++made;
    }
    return made;
}
