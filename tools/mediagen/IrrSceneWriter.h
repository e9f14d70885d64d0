#pragma once

#include <SColor.h>

#include <map>
#include <string>
#include <vector>

namespace irr
{
class IrrlichtDevice;
}

namespace mediagen
{

// Writes an engine scene file (.irr) whose every node and material carries the complete
// attribute set: the engine's loader sets each attribute it does not find to zero, which
// would hide nodes (Visible, Scale) and disable depth tests. Keys and their types come from
// the engine itself (prototype nodes, createAttributesFromMaterial); values are ours.
class IrrSceneWriter
{
public:
    using Values = std::map<std::string, std::string>; // attribute name -> value text

    explicit IrrSceneWriter(irr::IrrlichtDevice* device);

    // Our own node types: the engine's base node keys plus these (type, name, default).
    struct Key
    {
        std::string type;
        std::string name;
        std::string value;
    };
    void defineType(const std::string& typeName, const std::vector<Key>& extraKeys, int materialCount);

    void setRoot(const Values& values, const std::vector<Key>& userData);
    // Throws on a value for a key the type does not have (typos would load as zero).
    void addNode(const std::string& typeName, const Values& values, const std::vector<Values>& materials = {});
    size_t materialCount(const std::string& typeName) const;
    std::string text() const;

    static std::string vec(float x, float y, float z);
    static std::string colorf(float r, float g, float b, float a = 1.0f);
    // A 32-bit colour attribute, as the engine reads it: eight hex digits "aarrggbb".
    static std::string color(int r, int g, int b, int a = 255);
    static std::string color(irr::video::SColor value);
    static std::string number(float v);

private:
    struct Type
    {
        std::vector<Key> keys;
        size_t materials = 0;
    };
    std::string attributes(const std::vector<Key>& keys, const Values& values, const std::string& indent,
                           const std::string& what) const;

    std::map<std::string, Type> types;
    std::vector<Key> rootKeys;
    std::vector<Key> materialKeys;
    std::string rootBlock;
    std::string nodes;
};

} // namespace mediagen
