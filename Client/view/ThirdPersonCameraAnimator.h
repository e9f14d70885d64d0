#pragma once

#include "view/TankCameraAnimator.h"

namespace irr
{
namespace scene
{

// Camera mode 2: the camera chases the local tank 15 units behind it along the barrel's
// heading and 7 above, lowered as the barrel rises, and looks at the aim point 50 units out
// along the barrel. While the local tank is missing or destroyed, or no map is active, the
// camera stays where it is.
class ThirdPersonCameraAnimator : public TankCameraAnimator
{
public:
    using TankCameraAnimator::TankCameraAnimator;

    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
    void place(ICameraSceneNode& camera, Tank& tank) override;
};

} // namespace scene
} // namespace irr
