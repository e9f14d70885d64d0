#pragma once

#include "core/EngineRef.h"
#include "scene/CTreeGenerator.h"
#include "scene/ShaderMaterials.h"

#include <irrlicht.h>

#include <vector>

namespace irr
{
namespace scene
{

// Makes the map scenes' own node kinds for the engine's scene loader: "tree",
// "realistic_water", "cloud" and "decal" (names matched with case). It owns the five tree
// designs, read once, which every tree it makes shares. It keeps no device, scene manager
// or driver: each node is made in the scene manager of the parent the loader names, so the
// factory is made for one device: the trees' leaf shader comes from that device's registry.
// Reference counted; the World and the scene managers it is registered with hold it.
class CustomSceneNodeFactory : public ISceneNodeFactory
{
public:
    struct SSceneNodeTypePair
    {
        ESCENE_NODE_TYPE Type;
        core::stringc Name;
    };

    static const char* const DesignFiles[5];

    // Reads the designs through the file system; a design that cannot be opened stays
    // empty and its trees grow nothing. The registry must outlive the factory's trees.
    CustomSceneNodeFactory(io::IFileSystem* files, ShaderMaterials& shaders);

    ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = nullptr) override;
    ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) override;
    u32 getCreatableSceneNodeTypeCount() const override { return NodeTypes.size(); }
    ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const override;
    const c8* getCreateableSceneNodeTypeName(u32 index) const override;
    const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const override;

    // Registers this factory with a scene manager unless it already holds it: the engine's
    // list of factories never shrinks.
    void registerWith(ISceneManager* manager);

    const core::array<CTreeGenerator*>& getTreeGenerators() const { return TreeGenerators; }

    // Copied from the settings before each map; read by nothing yet.
    bool WaterReflection = false;

private:
    EngineRef<ShaderMaterials> Shaders;
    core::array<SSceneNodeTypePair> NodeTypes;
    std::vector<EngineRef<CTreeGenerator>> OwnedGenerators;
    core::array<CTreeGenerator*> TreeGenerators; // the owned ones, as the trees borrow them
};

} // namespace scene
} // namespace irr
