#pragma once

#include "scene/LODLevels.h"

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// Scene-node type id of the static level-of-detail node.
const ESCENE_NODE_TYPE ESNT_LOD = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('l', 'o', 'd', 's'));

// A static model drawn at the level of detail that suits the camera's distance: level i
// up to distance i (see LODLevels). The node's materials (copies of the model's) are used
// for buffer i of whichever level is drawn. Exchanges the attributes of a plain scene node.
class LODSceneNode : public IMeshSceneNode
{
public:
    // `sceneManager` may be null: the parent's manager is used, or the process-wide one
    // without a parent. At least one distance is expected; without any, nothing is drawn.
    LODSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* sceneManager, f32 reduction,
                 const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
                 const core::array<f32>& distances);

    void OnRegisterSceneNode() override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    ESCENE_NODE_TYPE getType() const override { return ESNT_LOD; }

    void setMesh(IMesh* mesh) override;
    IMesh* getMesh() override { return Levels.getBase(); }
    IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1, bool zfailmethod = true,
                                                     f32 infinity = 1000.0f) override;
    void setReadOnlyMaterials(bool) override {}
    bool isReadOnlyMaterials() const override { return true; }

    IMesh* getLODMesh(u32 level) const { return Levels.getLevel(level); }
    io::path getLevelMeshName(u32 level) const { return Levels.getLevelMeshName(level); }
    // The level drawn for the active camera's current distance.
    u32 getCurrentLevel() const;
    LODLevels& getLevels() { return Levels; }

private:
    core::aabbox3d<f32> Box;
    LODLevels Levels;
    core::array<video::SMaterial> Materials;
    // Handed out for an index beyond the materials, so that writes to it change nothing
    // shared (the engine's identity material is one object for every node).
    video::SMaterial OutOfRangeMaterial;
};

// The scene manager a level-of-detail node lives in: the one given, else its parent's.
ISceneManager* lodSceneManager(ISceneNode* parent, ISceneManager* sceneManager);

} // namespace scene
} // namespace irr
