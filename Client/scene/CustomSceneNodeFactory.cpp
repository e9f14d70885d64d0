/*
 * Builds the table of node kinds and loads the tree designs at construction, then turns a type
 * name or type id into a new node made in the scene manager of the parent the loader passes. Name
 * lookups use the same table that answers the engine's count, type and name queries, so a kind
 * added there is found by both. Every tree receives the one list of generator pointers, while the
 * owning list keeps the generators alive as long as the factory.
 */
#include "scene/CustomSceneNodeFactory.h"

#include "core/Logger.h"
#include "scene/CCloudSceneNode.h"
#include "scene/EmptyDecalSceneNode.h"
#include "scene/RealisticWaterSceneNode.h"
#include "scene/TreeSceneNode.h"

namespace irr
{
namespace scene
{

// The constructor reads these in order, so entry i of getTreeGenerators() is built from path i.
const char* const CustomSceneNodeFactory::DesignFiles[5] = {
    "media/models/trees/Oak.xml", "media/models/trees/Aspen.xml", "media/models/trees/Pine.xml",
    "media/models/trees/Willow.xml", "media/models/trees/Maple.xml"};

namespace
{
const char* const kWaterTexture = "./media/textures/water.png";
const char* const kWaterBumpTexture = "./media/textures/waterbump.png";
} // namespace

CustomSceneNodeFactory::CustomSceneNodeFactory(io::IFileSystem* files, ShaderMaterials& shaders)
    : Shaders(shareRef(&shaders))
{
    // An entry's position is the index the engine's getCreateableSceneNodeType(index) queries use,
    // and its name is what addSceneNode(const c8*) compares against, case included.
    NodeTypes.push_back({ESNT_TREE, "tree"});
    NodeTypes.push_back({ESNT_REALISTIC_WATER, "realistic_water"});
    NodeTypes.push_back({ESNT_CLOUD, "cloud"});
    NodeTypes.push_back({ESNT_EMPTY_DECAL, "decal"});
    for (const char* path : DesignFiles)
    {
        // adoptRef takes the creation reference, so once the local is moved into OwnedGenerators
        // that list is its holder.
        EngineRef<CTreeGenerator> generator = adoptRef(new CTreeGenerator());
        // A null file system is treated like a missing file: the generator stays empty instead of
        // the constructor failing.
        const EngineRef<io::IXMLReader> reader = adoptRef(files ? files->createXMLReader(path) : nullptr);
        if (reader)
            generator->loadFromXml(reader.get());
        else
            Logger::getInstance().logf(1, "Could not open the tree design '%s': its trees grow nothing", path);
        // Both lists get one entry per design in the same order, so they always have the same
        // length.
        TreeGenerators.push_back(generator.get());
        OwnedGenerators.push_back(std::move(generator));
    }
}

void CustomSceneNodeFactory::registerWith(ISceneManager* manager)
{
    if (!manager)
        return;
    // Factories are only ever added to the manager, so without this check a second call would
    // register the factory twice.
    for (u32 f = 0; f < manager->getRegisteredSceneNodeFactoryCount(); ++f)
        if (manager->getSceneNodeFactory(f) == this)
            return;
    manager->registerSceneNodeFactory(this);
}

ISceneNode* CustomSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
    ESCENE_NODE_TYPE type = ESNT_UNKNOWN;
    // The loop stops at the first match, so a duplicate name resolves to its earliest entry; a
    // null or unknown name leaves ESNT_UNKNOWN, which the type overload turns into nullptr.
    for (u32 i = 0; typeName && i < NodeTypes.size() && type == ESNT_UNKNOWN; ++i)
        if (NodeTypes[i].Name == typeName)
            type = NodeTypes[i].Type;
    return addSceneNode(type, parent);
}

ISceneNode* CustomSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
    // The engine's loader always names the parent: its scene manager is the one to use.
    ISceneManager* manager = parent ? parent->getSceneManager() : nullptr;
    // Without a parent there is no manager to create in, so a call with the default null parent
    // makes nothing.
    if (!manager)
        return nullptr;
    ISceneNode* root = manager->getRootSceneNode();
    if (!parent)
        parent = root;
    ISceneNode* node = nullptr;
    // Trees and water stand in world coordinates: always under the root.
    if (type == ESNT_TREE)
        node = new TreeSceneNode(root, manager, TreeGenerators, *Shaders);
    else if (type == ESNT_REALISTIC_WATER)
    {
        video::IVideoDriver* driver = manager->getVideoDriver();
        // A missing driver still makes the water node, only without its two textures.
        node = new RealisticWaterSceneNode(root, manager, driver ? driver->getTexture(kWaterTexture) : nullptr,
                                           driver ? driver->getTexture(kWaterBumpTexture) : nullptr);
        node->setName("realistic_water");
    }
    else if (type == ESNT_CLOUD)
        node = new CCloudSceneNode(parent, manager, -1);
    else if (type == ESNT_EMPTY_DECAL)
        node = new EmptyDecalSceneNode(parent, manager);
    else
        return nullptr;
    // keptByParent leaves the node held by its parent alone; unknown kinds returned before any
    // node was created.
    return keptByParent(node);
}

ESCENE_NODE_TYPE CustomSceneNodeFactory::getCreateableSceneNodeType(u32 index) const
{
    // Indices past the table give ESNT_UNKNOWN.
    return index < NodeTypes.size() ? NodeTypes[index].Type : ESNT_UNKNOWN;
}

const c8* CustomSceneNodeFactory::getCreateableSceneNodeTypeName(u32 index) const
{
    return index < NodeTypes.size() ? NodeTypes[index].Name.c_str() : nullptr;
}

const c8* CustomSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
    // A linear search; a type listed twice gives its first name, and an unlisted type gives
    // nullptr.
    for (u32 i = 0; i < NodeTypes.size(); ++i)
        if (NodeTypes[i].Type == type)
            return NodeTypes[i].Name.c_str();
    return nullptr;
}

} // namespace scene
} // namespace irr
