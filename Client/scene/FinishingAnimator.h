#pragma once

#include <ISceneNodeAnimator.h>

namespace irr
{
namespace scene
{

// Base of our animators that run once to a discrete end (the kill camera, fading lights,
// the tank preview's moves). The engine keeps its own finishing base internal, so we do not
// derive from it and never take its name.
//
// FinishTime says when the animator ends, in the unit its subclass states; the subclass sets
// HasFinished once it has got there, and the engine's callers read it through hasFinished().
class FinishingAnimator : public ISceneNodeAnimator
{
public:
    explicit FinishingAnimator(u32 finishTime);

    bool hasFinished() const override { return HasFinished; }

protected:
    u32 FinishTime;
    bool HasFinished = false;
};

} // namespace scene
} // namespace irr
