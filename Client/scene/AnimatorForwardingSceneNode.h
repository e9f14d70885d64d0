#pragma once

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// The part of an animated mesh node that hands the animation, the joints and the
// materials on to an engine animated mesh node it holds (the animator): the frame and the
// loop, the speed, the joint nodes and the material flags are the animator's. Without an
// animator the setters do nothing and the getters answer 0, false or null. The derived
// node makes the animator and decides what is drawn.
class AnimatorForwardingSceneNode : public IAnimatedMeshSceneNode
{
public:
    IAnimatedMesh* getMesh() override;
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override;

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

protected:
    AnimatorForwardingSceneNode(ISceneNode* parent, ISceneManager* sceneManager, const core::vector3df& position,
                                const core::vector3df& rotation, const core::vector3df& scale);

    IAnimatedMeshSceneNode* Animator = nullptr; // made and kept by the derived node

private:
    // Handed out for an index beyond the materials, so that writes to it change nothing
    // shared (the engine's identity material is one object for every node).
    video::SMaterial OutOfRangeMaterial;
};

} // namespace scene
} // namespace irr
