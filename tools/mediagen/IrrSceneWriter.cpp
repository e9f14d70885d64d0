/*
 * Reads attribute keys from the engine itself (a fresh root node, one prototype node of each
 * built-in type, and a default material), then builds .irr XML in which every node and material
 * lists its full key set, with caller values replacing the engine's defaults. The constructor
 * fills the type table, and defineType adds types that copy the "empty" prototype's keys. setRoot
 * stores the root block, and a later call replaces it. addNode appends to the node text, and
 * text() joins both. Unknown attribute names and wrong material counts throw.
 */
#include "IrrSceneWriter.h"

#include <irrlicht.h>

#include <cstdio>
#include <stdexcept>

namespace mediagen
{

namespace
{

using Key = IrrSceneWriter::Key;

// Keys keep the engine's attribute order, and that is the order in which they are written out
// later.
std::vector<Key> keysOf(irr::io::IAttributes* attributes)
{
    std::vector<Key> keys;
    for (irr::u32 i = 0; i < attributes->getAttributeCount(); ++i)
    {
        irr::core::stringc type(attributes->getAttributeTypeString(i));
        // The engine writes a colour as four decimals but reads one back as eight hex
        // digits: its own default would load as a near-black, transparent colour.
        const std::string value = type == "color" ? IrrSceneWriter::color(attributes->getAttributeAsColor(i))
                                                  : std::string(attributes->getAttributeAsString(i).c_str());
        keys.push_back({type.c_str(), attributes->getAttributeName(i), value});
    }
    return keys;
}

std::vector<Key> nodeKeys(irr::scene::ISceneNode* node, irr::io::IFileSystem* fileSystem,
                          irr::video::IVideoDriver* driver)
{
    // The attribute object is dropped again at the end, so its keys are copied out as strings
    // first.
    irr::io::IAttributes* attributes = fileSystem->createEmptyAttributes(driver);
    node->serializeAttributes(attributes);
    std::vector<Key> keys = keysOf(attributes);
    attributes->drop();
    return keys;
}

// Values are always written inside double quotes, so these four characters are replaced and
// everything else passes through unchanged.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

IrrSceneWriter::IrrSceneWriter(irr::IrrlichtDevice* device)
{
    // Prototypes live in a scene manager of their own so the device's scene stays empty.
    irr::scene::ISceneManager* scene = device->getSceneManager()->createNewSceneManager(false);
    irr::io::IFileSystem* fileSystem = device->getFileSystem();
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    // The root keys come from the separate manager's root node, before any prototype is added to
    // it.
    rootKeys = nodeKeys(scene->getRootSceneNode(), fileSystem, driver);
    irr::scene::IMesh* cube = scene->getGeometryCreator()->createCubeMesh();
    struct Prototype
    {
        const char* name;
        irr::scene::ISceneNode* node;
    };
    // Each prototype exists only so its serialized keys and its material count can be read.
    const Prototype prototypes[] = {
        {"light", scene->addLightSceneNode()},
        {"terrain", scene->addTerrainSceneNode("", nullptr, -1, irr::core::vector3df(), irr::core::vector3df(),
                                               irr::core::vector3df(1, 1, 1), irr::video::SColor(255, 255, 255, 255), 5,
                                               irr::scene::ETPS_17, 4, true)},
        {"mesh", scene->addMeshSceneNode(cube)},
        {"skyBox", scene->addSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)},
        {"empty", scene->addEmptySceneNode()}};
    for (const Prototype& p : prototypes)
    {
        if (!p.node)
            throw std::runtime_error(std::string("the engine made no prototype ") + p.name);
        types[p.name] = Type{nodeKeys(p.node, fileSystem, driver), p.node->getMaterialCount()};
    }
    // With one material set here, addNode("terrain") accepts exactly one material block.
    types["terrain"].materials = 1; // a terrain without a heightmap reports none
    cube->drop();
    irr::io::IAttributes* material = driver->createAttributesFromMaterial(irr::video::SMaterial());
    materialKeys = keysOf(material);
    material->drop();
    for (Key& key : materialKeys)
        if (key.type == "texture")
            key.value.clear(); // no texture, rather than a file named 0
    // Every key has been copied into this object by now, so dropping the prototype scene manager
    // loses nothing.
    scene->drop();
}

void IrrSceneWriter::defineType(const std::string& typeName, const std::vector<Key>& extraKeys, int count)
{
    // A defined type starts from the "empty" prototype's keys, so it needs the constructor's
    // table, and its material count becomes the exact number addNode will demand. Defining the
    // same name twice replaces the earlier entry.
    Type type{types.at("empty").keys, static_cast<size_t>(count)};
    type.keys.insert(type.keys.end(), extraKeys.begin(), extraKeys.end());
    types[typeName] = type;
}

size_t IrrSceneWriter::materialCount(const std::string& typeName) const
{
    return types.at(typeName).materials;
}

std::string IrrSceneWriter::attributes(const std::vector<Key>& keys, const Values& values, const std::string& indent,
                                       const std::string& what) const
{
    // Names are checked before any text is built. A typo such as "Visibel" throws "... has no
    // attribute Visibel" instead of silently loading as zero.
    for (const auto& [name, value] : values)
    {
        bool known = false;
        for (const Key& key : keys)
            known = known || key.name == name;
        if (!known)
            throw std::runtime_error(what + " has no attribute " + name);
    }
    std::string out = indent + "<attributes>\n";
    for (const Key& key : keys)
    {
        auto found = values.find(key.name);
        // A key with no caller value falls back to its default, so each key appears exactly once,
        // in key order.
        const std::string& value = found != values.end() ? found->second : key.value;
        out += indent + "\t<" + key.type + " name=\"" + key.name + "\" value=\"" + escape(value) + "\" />\n";
    }
    return out + indent + "</attributes>\n";
}

void IrrSceneWriter::setRoot(const Values& values, const std::vector<Key>& userData)
{
    rootBlock = attributes(rootKeys, values, "\t", "the scene root");
    rootBlock += "\t<userData>\n\t\t<attributes>\n";
    // User-data keys are not checked against any type: each is written with the type and name it
    // was given, and only its value is escaped.
    for (const Key& key : userData)
        rootBlock += "\t\t\t<" + key.type + " name=\"" + key.name + "\" value=\"" + escape(key.value) + "\" />\n";
    rootBlock += "\t\t</attributes>\n\t</userData>\n";
}

void IrrSceneWriter::addNode(const std::string& typeName, const Values& values, const std::vector<Values>& materials)
{
    const Type& type = types.at(typeName);
    // The count must match exactly. A light prototype that reports zero materials, for example,
    // must be given none.
    if (materials.size() != type.materials)
        throw std::runtime_error("node type " + typeName + " needs " + std::to_string(type.materials) + " materials");
    nodes += "\t<node type=\"" + typeName + "\">\n";
    nodes += attributes(type.keys, values, "\t\t", "node type " + typeName);
    // Nodes with no materials get no <materials> element at all.
    if (!materials.empty())
    {
        nodes += "\t\t<materials>\n";
        for (const Values& material : materials)
            nodes += attributes(materialKeys, material, "\t\t\t", "a material");
        nodes += "\t\t</materials>\n";
    }
    nodes += "\t</node>\n";
}

std::string IrrSceneWriter::text() const
{
    return "<?xml version=\"1.0\"?>\n<irr_scene>\n" + rootBlock + nodes + "</irr_scene>\n";
}

std::string IrrSceneWriter::number(float v)
{
    char buffer[32];
    // Always six decimals, so 0.5 becomes "0.500000" and 20 becomes "20.000000".
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

std::string IrrSceneWriter::vec(float x, float y, float z)
{
    return number(x) + ", " + number(y) + ", " + number(z);
}

std::string IrrSceneWriter::colorf(float r, float g, float b, float a)
{
    return number(r) + ", " + number(g) + ", " + number(b) + ", " + number(a);
}

std::string IrrSceneWriter::color(int r, int g, int b, int a)
{
    // Each component is masked to its low eight bits, so 256 becomes 0 and -1 becomes 255. SColor
    // takes alpha first.
    return color(irr::video::SColor(irr::u32(a) & 255u, irr::u32(r) & 255u, irr::u32(g) & 255u, irr::u32(b) & 255u));
}

std::string IrrSceneWriter::color(irr::video::SColor value)
{
    char text[9];
    // Prints the packed value as eight hex digits, so color(255, 0, 0) gives "ffff0000". The
    // nine-byte buffer holds those digits plus the terminator.
    std::snprintf(text, sizeof text, "%08x", value.color);
    return text;
}

} // namespace mediagen
