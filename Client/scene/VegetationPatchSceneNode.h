#pragma once

#include "core/EngineRef.h"
#include "scene/CBatchingMesh.h"
#include "scene/VegetationGroup.h"

#include <irrlicht.h>

#include <vector>

namespace irr
{
namespace scene
{

// The plants of one vegetation group within one patch of the map, merged into one static
// batched mesh per entry of the group. It fades out with the camera's distance: opaque up
// to 100 units, gone from about 148, by rewriting the vertex alpha of its geometry and
// switching to a blended material. The scene owns the node; the group is the vegetation
// loader's and must outlive it (the loader's catalogue lives as long as the World).
class VegetationPatchSceneNode : public ISceneNode
{
public:
    static const ESCENE_NODE_TYPE Type = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('v', 'e', 'g', 't'));

    // normals needs an entry per position; colors is empty (random colours) or has one per
    // position. Instances without a normal are dropped; a short colour list is ignored.
    VegetationPatchSceneNode(ISceneNode* parent, const VegetationGroup* group, std::vector<core::vector3df> positions,
                             std::vector<core::vector3df> normals, std::vector<video::SColor> colors);

    void OnRegisterSceneNode() override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32 num) override;
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return Type; }

    // The vertex alpha for a camera at distance d: 255 up to 100, 0 from 150, linear between.
    static s32 alphaForDistance(f32 distance);
    // The entry for r in 0..S (S the sum of the rarities): the first whose running sum
    // exceeds r, entry 0 when none does.
    static u32 chooseEntry(const VegetationGroup& group, s32 r);

    // One batched mesh per entry of the group, in entry order (tests, the view).
    const std::vector<EngineRef<CBatchingMesh>>& getMeshes() const { return Meshes; }
    s32 getLastAlpha() const { return LastAlpha; }

    s32 OpaqueMaterialType = video::EMT_SOLID; // written by the view
    s32 FadeMaterialType = video::EMT_SOLID; // written by the view

private:
    void build(const std::vector<core::vector3df>& positions, const std::vector<core::vector3df>& normals,
               const std::vector<video::SColor>& colors);
    void addInstance(const core::vector3df& position, const core::vector3df& normal, const video::SColor* groundColor,
                     const VegetationEntry& entry, CBatchingMesh& mesh);
    video::SColor randomColor() const;
    f32 cameraDistance(const ICameraSceneNode& camera) const;
    void fadeTo(s32 alpha);

    core::aabbox3d<f32> Box;
    video::SMaterial Material;
    std::vector<EngineRef<CBatchingMesh>> Meshes;
    const VegetationGroup* Group;
    s32 LastAlpha = 0;
};

} // namespace scene
} // namespace irr
