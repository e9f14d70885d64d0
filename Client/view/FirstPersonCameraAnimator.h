#pragma once

#include <ISceneNodeAnimator.h>

class IHud;
class World;

namespace irr
{
namespace scene
{

// Camera mode 1: the camera sits at the local tank's turret joint "camera" and looks at
// the aim point 50 units out along the barrel. While the local tank is missing or destroyed,
// no map is active, or the turret has no camera joint, the camera stays where it is.
//
// The View makes, attaches and releases it; the World and the HUD are borrowed and outlive
// it (the View makes a new one with every camera).
class FirstPersonCameraAnimator : public ISceneNodeAnimator
{
public:
    FirstPersonCameraAnimator(World* world, IHud& hud);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
    World* GameWorld;
    IHud& Hud;
};

} // namespace scene
} // namespace irr
