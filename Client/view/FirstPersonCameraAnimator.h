#pragma once

#include <ISceneNodeAnimator.h>

class IHud;
class World;

namespace irr::scene
{
// Stand-in until the camera animators land: the View makes and attaches it; it moves nothing.
class FirstPersonCameraAnimator : public ISceneNodeAnimator
{
public:
    FirstPersonCameraAnimator(World* world, IHud& hud);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;

private:
    World* world;
    IHud& hud;
};
} // namespace irr::scene
