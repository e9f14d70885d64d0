#pragma once

#include "scene/FinishingAnimator.h"

#include <SColor.h>

namespace irr
{
namespace scene
{
class ISceneManager;

// Fades a short-lived light (a shot, an explosion, an impact) to black over the fade time
// and then queues its node for deletion. The first run records the light's diffuse colour
// and sets FinishTime to that run's engine time plus the fade time; the colour is scaled
// by the time left, and the first run after FinishTime ends the fade.
//
// The start is a flag of its own, not "no colour recorded yet": a light that is black from
// the start would otherwise count as new on every frame and never be deleted.
//
// A scene manager that runs as an editor ("IRR_Editor" true) keeps the node. The light node
// owns the animator; the scene manager is borrowed and outlives the node.
class FadeLightAnimator : public FinishingAnimator
{
public:
    FadeLightAnimator(ISceneManager* sceneManager, u32 fadeTimeMs);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_DELETION; }

private:
    void fade(ISceneNode* node, u32 timeMs);
    void finish(ISceneNode* node);

    ISceneManager* SceneManager;
    video::SColorf RecordedColour{0.f, 0.f, 0.f, 0.f};
    u32 FadeTimeMs;
    bool Started = false;
};

} // namespace scene
} // namespace irr
