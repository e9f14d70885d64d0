#include "view/FadeLightAnimator.h"

#include <IAttributes.h>
#include <ILightSceneNode.h>
#include <ISceneManager.h>

#include <algorithm>

namespace irr
{
namespace scene
{

FadeLightAnimator::FadeLightAnimator(ISceneManager* sceneManager, u32 fadeTimeMs)
    : FinishingAnimator(0), SceneManager(sceneManager), FadeTimeMs(fadeTimeMs)
{
}

void FadeLightAnimator::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    fade(node, timeMs);
    // The colour is written before the end test: the last frame is already black.
    if (timeMs > FinishTime && !HasFinished)
        finish(node);
}

void FadeLightAnimator::fade(ISceneNode* node, u32 timeMs)
{
    ILightSceneNode* light = node->getType() == ESNT_LIGHT ? static_cast<ILightSceneNode*>(node) : nullptr;
    if (!Started)
    {
        Started = true;
        if (light)
            RecordedColour = light->getLightData().DiffuseColor;
        FinishTime = FadeTimeMs + timeMs;
    }
    if (!light)
        return;
    // In 64 bits: engine times past 2^24 ms (4.6 hours) lose whole milliseconds as floats.
    const f64 left = static_cast<f64>(static_cast<s64>(FinishTime) - static_cast<s64>(timeMs));
    // Never below black: a negative diffuse colour would darken the scene on the last frame.
    const f32 share = FadeTimeMs > 0 ? static_cast<f32>(std::max(0.0, left / FadeTimeMs)) : 0.f;
    video::SLight& data = light->getLightData();
    data.DiffuseColor =
        video::SColorf(RecordedColour.r * share, RecordedColour.g * share, RecordedColour.b * share, 1.f);
}

void FadeLightAnimator::finish(ISceneNode* node)
{
    HasFinished = true;
    if (SceneManager && !SceneManager->getParameters()->getAttributeAsBool("IRR_Editor"))
        SceneManager->addToDeletionQueue(node);
}

ISceneNodeAnimator* FadeLightAnimator::createClone(ISceneNode*, ISceneManager* newManager)
{
    // A clone in another scene must queue its node there, not in this one.
    return new FadeLightAnimator(newManager ? newManager : SceneManager, FadeTimeMs);
}

} // namespace scene
} // namespace irr
