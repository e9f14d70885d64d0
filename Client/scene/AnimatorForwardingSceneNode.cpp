/*
 * Forwards every animation, joint and material call of an animated mesh node to the engine node
 * held in Animator, which a derived class creates and assigns. Until it does, each call falls
 * through to a fixed answer instead of reaching a null pointer. No animation state is kept here,
 * so every answer reflects the animator's state at the moment of the call.
 */
#include "scene/AnimatorForwardingSceneNode.h"

namespace irr
{
namespace scene
{

// Id -1 is passed to the base, so the node carries no scene-node id of its own.
AnimatorForwardingSceneNode::AnimatorForwardingSceneNode(ISceneNode* parent, ISceneManager* sceneManager,
                                                         const core::vector3df& position,
                                                         const core::vector3df& rotation, const core::vector3df& scale)
    : IAnimatedMeshSceneNode(parent, sceneManager, -1, position, rotation, scale)
{
}

IAnimatedMesh* AnimatorForwardingSceneNode::getMesh()
{
    return Animator ? Animator->getMesh() : nullptr;
}

video::SMaterial& AnimatorForwardingSceneNode::getMaterial(u32 i)
{
    // The index is checked against the animator's own count, so even index 0 ends in the fallback
    // when the animator has no materials.
    if (Animator && i < Animator->getMaterialCount())
        return Animator->getMaterial(i);
    // The fallback is reset to a default material on each out-of-range call, so changes a caller
    // made through an earlier returned reference do not carry into the next one.
    OutOfRangeMaterial = video::SMaterial();
    return OutOfRangeMaterial;
}

u32 AnimatorForwardingSceneNode::getMaterialCount() const
{
    return Animator ? Animator->getMaterialCount() : 0;
}

void AnimatorForwardingSceneNode::setCurrentFrame(f32 frame)
{
    if (Animator)
        Animator->setCurrentFrame(frame);
}

bool AnimatorForwardingSceneNode::setFrameLoop(s32 begin, s32 end)
{
    // Without an animator the loop is not set and the call reports false, the same answer as when
    // the animator refuses the range.
    return Animator && Animator->setFrameLoop(begin, end);
}

void AnimatorForwardingSceneNode::setAnimationSpeed(f32 framesPerSecond)
{
    if (Animator)
        Animator->setAnimationSpeed(framesPerSecond);
}

f32 AnimatorForwardingSceneNode::getAnimationSpeed() const
{
    return Animator ? Animator->getAnimationSpeed() : 0.0f;
}

IBoneSceneNode* AnimatorForwardingSceneNode::getJointNode(const c8* jointName)
{
    return Animator ? Animator->getJointNode(jointName) : nullptr;
}

IBoneSceneNode* AnimatorForwardingSceneNode::getJointNode(u32 jointID)
{
    return Animator ? Animator->getJointNode(jointID) : nullptr;
}

u32 AnimatorForwardingSceneNode::getJointCount() const
{
    return Animator ? Animator->getJointCount() : 0;
}

bool AnimatorForwardingSceneNode::setMD2Animation(EMD2_ANIMATION_TYPE anim)
{
    return Animator && Animator->setMD2Animation(anim);
}

bool AnimatorForwardingSceneNode::setMD2Animation(const c8* animationName)
{
    return Animator && Animator->setMD2Animation(animationName);
}

f32 AnimatorForwardingSceneNode::getFrameNr() const
{
    return Animator ? Animator->getFrameNr() : 0.0f;
}

s32 AnimatorForwardingSceneNode::getStartFrame() const
{
    return Animator ? Animator->getStartFrame() : 0;
}

s32 AnimatorForwardingSceneNode::getEndFrame() const
{
    return Animator ? Animator->getEndFrame() : 0;
}

void AnimatorForwardingSceneNode::setLoopMode(bool playAnimationLooped)
{
    if (Animator)
        Animator->setLoopMode(playAnimationLooped);
}

bool AnimatorForwardingSceneNode::getLoopMode() const
{
    // False both when there is no animator and when the animator does not loop, so callers cannot
    // tell the two apart from this value.
    return Animator && Animator->getLoopMode();
}

void AnimatorForwardingSceneNode::setAnimationEndCallback(IAnimationEndCallBack* callback)
{
    if (Animator)
        Animator->setAnimationEndCallback(callback);
}

void AnimatorForwardingSceneNode::setReadOnlyMaterials(bool readonly)
{
    if (Animator)
        Animator->setReadOnlyMaterials(readonly);
}

bool AnimatorForwardingSceneNode::isReadOnlyMaterials() const
{
    return Animator && Animator->isReadOnlyMaterials();
}

const SMD3QuaternionTag* AnimatorForwardingSceneNode::getMD3TagTransformation(const core::stringc& tagname)
{
    return Animator ? Animator->getMD3TagTransformation(tagname) : nullptr;
}

void AnimatorForwardingSceneNode::setJointMode(E_JOINT_UPDATE_ON_RENDER mode)
{
    if (Animator)
        Animator->setJointMode(mode);
}

void AnimatorForwardingSceneNode::setTransitionTime(f32 time)
{
    if (Animator)
        Animator->setTransitionTime(time);
}

// Without an animator no joints move, and getJointNode keeps answering null for any name or index.
void AnimatorForwardingSceneNode::animateJoints(bool calculateAbsolutePositions)
{
    if (Animator)
        Animator->animateJoints(calculateAbsolutePositions);
}

void AnimatorForwardingSceneNode::setRenderFromIdentity(bool on)
{
    if (Animator)
        Animator->setRenderFromIdentity(on);
}

} // namespace scene
} // namespace irr
