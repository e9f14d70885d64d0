#pragma once

#include "scene/AnimatorForwardingSceneNode.h"
#include "scene/LODLevels.h"

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// Scene-node type id of the animated level-of-detail node.
const ESCENE_NODE_TYPE ESNT_ANIMATED_LOD = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('a', 'l', 'o', 'd'));

// An animated (skinned) model drawn at the level of detail that suits the camera's
// distance (see LODLevels); tank parts are made of these.
//
// Level 0 is an engine animated mesh node that this node owns and keeps out of its child
// list (the animator; its parent is this node, but it is not a child): it plays the animation, owns the joint nodes and the shadow volume,
// and draws itself when level 0 is chosen. The reduced levels are one-frame static meshes
// without joints, so the node never swaps the animator's mesh; at a distance it draws the
// reduced level itself, with the same materials, and keeps the animator's joints and
// shadow going. So a distant tank still aims, shoots from its joints and casts a shadow,
// and its camouflage stays on.
//
// Reference counted like any scene node: the constructor's reference belongs to the
// creator, the parent holds another.
class AnimatedLODSceneNode : public AnimatorForwardingSceneNode
{
public:
    // `sceneManager` may be null: the parent's manager is used, or the process-wide one
    // without a parent. At least one distance is expected; without any, nothing is drawn.
    AnimatedLODSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, ISceneManager* sceneManager, f32 reduction,
                         const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
                         const core::array<f32>& distances);
    ~AnimatedLODSceneNode() override;

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render() override;
    void updateAbsolutePosition() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_LOD; }
    ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

    void setMesh(IAnimatedMesh* mesh) override;
    IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1, bool zfailmethod = true,
                                                     f32 infinity = 1000.0f) override;

    IMesh* getLODMesh(u32 level) const { return Levels.getLevel(level); }
    io::path getLevelMeshName(u32 level) const { return Levels.getLevelMeshName(level); }
    // The level drawn for the active camera's current distance.
    u32 getCurrentLevel() const;
    LODLevels& getLevels() { return Levels; }
    // The level-0 node: its children are this part's joints and shadow volume (see
    // SceneWalk for walks that reach them).
    IAnimatedMeshSceneNode* getLevelZeroNode() const { return Animator; }
    // Renders since the node was last registered (the shadow is updated on the first).
    u32 getPassCount() const { return PassCount; }

private:
    void createAnimator(IAnimatedMesh* mesh);
    void registerReducedLevel();

    core::aabbox3d<f32> Box;
    LODLevels Levels;
    u32 PassCount;
    u32 DrawnLevel;
    EngineRef<IShadowVolumeSceneNode> Shadow; // a child of the animator
};

} // namespace scene
} // namespace irr
