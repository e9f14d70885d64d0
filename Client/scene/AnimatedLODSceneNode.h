#pragma once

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
// list (the animator): it plays the animation, owns the joint nodes and the shadow volume,
// and draws itself when level 0 is chosen. The reduced levels are one-frame static meshes
// without joints, so the node never swaps the animator's mesh; at a distance it draws the
// reduced level itself, with the same materials, and keeps the animator's joints and
// shadow going. So a distant tank still aims, shoots from its joints and casts a shadow,
// and its camouflage stays on.
//
// Reference counted like any scene node: the constructor's reference belongs to the
// creator, the parent holds another.
class AnimatedLODSceneNode : public IAnimatedMeshSceneNode
{
public:
    // `sceneManager` may be null: the parent's manager is used, or the process-wide one
    // without a parent. At least one distance is expected; without any, nothing is drawn.
    AnimatedLODSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, ISceneManager* sceneManager, f32 reduction,
                         const core::vector3df& position, const core::vector3df& rotation,
                         const core::vector3df& scale, const core::array<f32>& distances);
    ~AnimatedLODSceneNode() override;

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render() override;
    void updateAbsolutePosition() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_LOD; }
    ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

    void setMesh(IAnimatedMesh* mesh) override;
    IAnimatedMesh* getMesh() override;
    IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1,
                                                     bool zfailmethod = true, f32 infinity = 1000.0f) override;

    // Animation and joints: those of the level-0 animator.
    void setCurrentFrame(f32 frame) override;
    bool setFrameLoop(s32 begin, s32 end) override;
    void setAnimationSpeed(f32 framesPerSecond) override;
    f32 getAnimationSpeed() const override;
    IBoneSceneNode* getJointNode(const c8* jointName) override;
    IBoneSceneNode* getJointNode(u32 jointID) override;
    u32 getJointCount() const override;
    bool setMD2Animation(EMD2_ANIMATION_TYPE anim) override;
    bool setMD2Animation(const c8* animationName) override;
    f32 getFrameNr() const override;
    s32 getStartFrame() const override;
    s32 getEndFrame() const override;
    void setLoopMode(bool playAnimationLooped) override;
    bool getLoopMode() const override;
    void setAnimationEndCallback(IAnimationEndCallBack* callback = 0) override;
    void setReadOnlyMaterials(bool readonly) override;
    bool isReadOnlyMaterials() const override;
    const SMD3QuaternionTag* getMD3TagTransformation(const core::stringc& tagname) override;
    void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) override;
    void setTransitionTime(f32 time) override;
    void animateJoints(bool calculateAbsolutePositions = true) override;
    void setRenderFromIdentity(bool on) override;

    IMesh* getLODMesh(u32 level) const { return Levels.getLevel(level); }
    io::path getLevelMeshName(u32 level) const { return Levels.getLevelMeshName(level); }
    // The level drawn for the active camera's current distance.
    u32 getCurrentLevel() const;
    LODLevels& getLevels() { return Levels; }
    // Renders since the node was last registered (the shadow is updated on the first).
    u32 getPassCount() const { return PassCount; }

private:
    void createAnimator(IAnimatedMesh* mesh);
    void registerReducedLevel();

    core::aabbox3d<f32> Box;
    LODLevels Levels;
    u32 PassCount;
    u32 DrawnLevel;
    IAnimatedMeshSceneNode* Animator; // held; its parent is this node, but it is not a child
    EngineRef<IShadowVolumeSceneNode> Shadow; // a child of the animator
    // Handed out for an index beyond the materials, so that writes to it change nothing
    // shared (the engine's identity material is one object for every node).
    video::SMaterial OutOfRangeMaterial;
};

} // namespace scene
} // namespace irr
