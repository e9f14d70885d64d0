#pragma once

#include <ISceneNodeAnimator.h>

class IHud;
class World;

namespace irr
{
namespace scene
{

// Camera mode 2: the camera chases the local tank 15 units behind it along the barrel's
// heading and 7 above, lowered as the barrel rises, and looks at the aim point 50 units out
// along the barrel. While the local tank is missing or destroyed, or no map is active, the
// camera stays where it is.
//
// The View makes, attaches and releases it; the World and the HUD are borrowed and outlive
// it (the View makes a new one with every camera).
class ThirdPersonCameraAnimator : public ISceneNodeAnimator
{
public:
    ThirdPersonCameraAnimator(World* world, IHud& hud);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
    World* GameWorld;
    IHud& Hud;
};

} // namespace scene
} // namespace irr
