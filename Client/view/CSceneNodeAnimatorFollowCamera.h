#pragma once

#include <ISceneNodeAnimator.h>

namespace irr
{
namespace scene
{

// Keeps its node at a fixed offset from the active camera of the node's scene manager, so
// that the sun's light, and the sun under it, stays at one place as seen by the viewer.
// It follows whichever camera is active in each frame, so a new camera needs no new
// animator. Nothing happens while the scene has no active camera.
//
// The offset is its one attribute, "StartPosition". The node owns the animator.
class CSceneNodeAnimatorFollowCamera : public ISceneNodeAnimator
{
public:
    explicit CSceneNodeAnimatorFollowCamera(const core::vector3df& offset);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    // A missing or unreadable offset reads as (0, 0, 0).
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    const core::vector3df& getOffset() const { return Offset; }

private:
    core::vector3df Offset;
};

} // namespace scene
} // namespace irr
