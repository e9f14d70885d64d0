// The vegetation catalogue: reading the definitions file into groups and entries.
#include "world/VegetationLoader.h"

#include "core/Logger.h"
#include "world/VegetationParsing.h"

#include <irrlicht.h>

namespace
{
// The largest value a 16-bit index holds; loadBatchableMesh refuses buffers with more vertices.
constexpr irr::u32 kMaxBatchableVertices = 65535;

// The engine's narrow path from a wide attribute: the low byte of each character.
irr::core::stringc narrow(const wchar_t* text)
{
    irr::core::stringc result;
    // A null text yields an empty string; characters past 0xFF keep only their low byte, with no
    // multi-byte encoding.
    for (const wchar_t* c = text; c && *c; ++c)
        result.append(static_cast<char>(*c & 0xFF));
    return result;
}

bool isTrue(const wchar_t* text)
{
    // Case-insensitive, so "TRUE" counts; null or any other text is false.
    return irr::core::stringw(text ? text : L"").equals_ignore_case(L"true");
}

irr::s32 clampDensity(irr::s32 density)
{
    // Density 0 becomes 1; anything negative or above 5 becomes 5, so both 7 and -2 give 5.
    if (density == 0)
        return 1;
    if (density > 5 || density < 0)
        return 5;
    return density;
}

// A scale component of 0 or less would flatten or mirror the plant.
irr::core::vector3df positiveScale(irr::core::vector3df scale)
{
    // Each axis is fixed on its own: (2, 0, -1) becomes (2, 1, 1).
    for (irr::f32* axis : {&scale.X, &scale.Y, &scale.Z})
        if (*axis <= 0.f)
            *axis = 1.f;
    return scale;
}
} // namespace

VegetationLoader::VegetationLoader(irr::IrrlichtDevice* device, const irr::io::path& path) : device(device)
{
    // Reads the given path; moveToDevice later reads kDefinitionsPath instead.
    preload(path);
}

VegetationLoader::~VegetationLoader()
{
    clear();
}

irr::IrrlichtDevice* VegetationLoader::getDevice() const
{
    return device;
}

void VegetationLoader::moveToDevice(irr::IrrlichtDevice* newDevice)
{
    device = newDevice;
    preload(kDefinitionsPath);
}

void VegetationLoader::clear()
{
    // The node list and the kept planting, which refer to groups, are dropped before the groups
    // below are freed.
    lastMade.clear();
    planted.forget();
    currentGroup = nullptr;
    groups.clear();
    shadowedGroups.clear();
    terrain = nullptr;
    terrainImage = nullptr;
}

bool VegetationLoader::replant(const std::string& key)
{
    irr::IrrlichtDevice* engine = getDevice();
    const int nodes = engine ? planted.restore(key, engine->getSceneManager()->getRootSceneNode()) : 0;
    if (nodes == 0)
        return false;
    Logger::getInstance().log(1, "Loading vegetation from the last planting of this map..");
    Logger::getInstance().logf(0, "Patches with Vegetation: %d", nodes);
    return true;
}

void VegetationLoader::keepPlanting(const std::string& key)
{
    // Moves the nodes out, then clears, so the list is empty whatever state the move left it in.
    planted.keep(key, std::move(lastMade));
    lastMade.clear();
}

const VegetationGroup* VegetationLoader::findGroup(irr::u32 color) const
{
    auto found = groups.find(color);
    return found == groups.end() ? nullptr : found->second.get();
}

void VegetationLoader::preload(const irr::io::path& path)
{
    // The old catalogue is gone before anything is read, so a failed open leaves it empty.
    clear();
    Logger& log = Logger::getInstance();
    log.log(0, "Preloading available vegetation..");
    irr::IrrlichtDevice* engine = getDevice();
    EngineRef<irr::io::IXMLReader> reader;
    if (engine)
        reader = adoptRef(engine->getFileSystem()->createXMLReader(path));
    if (!reader)
    {
        log.log(1, "Unable to create XML Reader");
        return;
    }
    irr::core::stringc prefix;
    int depth = 0; // the elements open around the one read
    while (reader->read())
    {
        // Depth drops on each end tag before the element test, so for an element it counts the
        // elements open around it.
        if (reader->getNodeType() == irr::io::EXN_ELEMENT_END)
            --depth;
        if (reader->getNodeType() != irr::io::EXN_ELEMENT)
            continue;
        // An empty element produces no end tag, so it must not raise the depth.
        const bool encloses = !reader->isEmptyElement();
        const irr::core::stringw name = reader->getNodeName();
        if (name == L"vegetationLoader")
            prefix = narrow(reader->getAttributeValueSafe(L"pathPrefix"));
        else if (name == L"vegetationGroup")
            readGroup(*reader);
        else if (name == L"vegetation" && !(depth == 0 && encloses))
            readEntry(*reader, prefix); // the outermost one that holds the others is the catalogue itself
        if (encloses)
            ++depth;
    }
    currentGroup = nullptr;
}

void VegetationLoader::readGroup(irr::io::IXMLReader& reader)
{
    const wchar_t* color = reader.getAttributeValueSafe(L"color");
    // A group without exactly three colour tokens is skipped, and its entries then go to the
    // previous group still held in currentGroup.
    if (countTokens(color, L" ") != 3)
    {
        Logger::getInstance().log(1, "Invalid color format for vegetation group");
        return;
    }
    auto group = std::make_unique<VegetationGroup>();
    // parseColor always sets alpha 255, so every key carries that alpha.
    group->color = parseColor(color, L" ").color;
    group->minVertexColor = parseColor(reader.getAttributeValueSafe(L"minVertexColor"), L" ");
    group->maxVertexColor = parseColor(reader.getAttributeValueSafe(L"maxVertexColor"), L" ");
    group->density = clampDensity(reader.getAttributeValueAsInt(L"density"));
    group->useGroundColor = isTrue(reader.getAttributeValueSafe(L"useGroundColor"));
    const irr::video::SColor key(group->color);
    Logger::getInstance().logf(0, "Created vegetation group [Color: %d %d %d] [Density: %d]", key.getRed(),
                               key.getGreen(), key.getBlue(), group->density);
    currentGroup = group.get();
    // Emplacing null first tells whether the key is free without moving the group; only then is
    // ownership moved in.
    auto inserted = groups.emplace(group->color, nullptr);
    if (inserted.second)
        inserted.first->second = std::move(group);
    else
        shadowedGroups.push_back(std::move(group)); // the first group of a key keeps it
}

void VegetationLoader::readEntry(irr::io::IXMLReader& reader, const irr::core::stringc& prefix)
{
    if (!currentGroup)
    {
        Logger::getInstance().log(1, "A vegetation entry before any vegetation group is ignored");
        return;
    }
    auto entry = std::make_unique<VegetationEntry>();
    irr::IrrlichtDevice* engine = getDevice();
    // The prefix is joined directly, so it needs its own trailing separator.
    entry->mesh = loadBatchableMesh(prefix + narrow(reader.getAttributeValueSafe(L"model")));
    // This dereferences the device; preload only gets here after a reader was made through one.
    entry->texture = engine->getVideoDriver()->getTexture(prefix + narrow(reader.getAttributeValueSafe(L"texture")));
    const irr::s32 rarity = reader.getAttributeValueAsInt(L"rarity");
    // 0 also becomes 1, so every weight is positive: -3 gives 1, 4 stays 4.
    entry->rarity = rarity <= 0 ? 1 : rarity; // a negative weight would break the weighted choice
    entry->disableGroundColor = isTrue(reader.getAttributeValueSafe(L"disableGroundColor"));
    // A missing or malformed scale reads (1, 1, 1), and positiveScale replaces any axis at or
    // below 0.
    entry->minScale = positiveScale(parseVector3(reader.getAttributeValueSafe(L"minScale"), L" "));
    entry->maxScale = positiveScale(parseVector3(reader.getAttributeValueSafe(L"maxScale"), L" "));
    currentGroup->entries.push_back(std::move(entry));
    Logger::getInstance().log(0, "Added new vegetation to group");
}

// The batches index with 16 bits: a model that needs more cannot be placed.
irr::scene::IAnimatedMesh* VegetationLoader::loadBatchableMesh(const irr::io::path& file) const
{
    irr::scene::IAnimatedMesh* mesh = getDevice()->getSceneManager()->getMesh(file);
    irr::scene::IMesh* frame = mesh ? mesh->getMesh(0) : nullptr;
    if (!frame)
        return nullptr;
    for (irr::u32 b = 0; b < frame->getMeshBufferCount(); ++b)
    {
        const irr::scene::IMeshBuffer* buffer = frame->getMeshBuffer(b);
        // One buffer with 32-bit indices or more than 65535 vertices rejects the whole model.
        if (buffer->getIndexType() == irr::video::EIT_32BIT || buffer->getVertexCount() > kMaxBatchableVertices)
        {
            Logger::getInstance().logf(1, "Vegetation model '%s' is too large for a batch and is not used",
                                       file.c_str());
            return nullptr;
        }
    }
    return mesh;
}
