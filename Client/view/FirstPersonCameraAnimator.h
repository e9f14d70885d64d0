#pragma once

#include "view/TankCameraAnimator.h"

namespace irr
{
namespace scene
{

// Camera mode 1: the camera sits at the local tank's turret joint "camera" and looks at
// the aim point 50 units out along the barrel. While the local tank is missing or destroyed,
// no map is active, or the turret has no camera joint, the camera stays where it is.
class FirstPersonCameraAnimator : public TankCameraAnimator
{
public:
    using TankCameraAnimator::TankCameraAnimator;

    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
    void place(ICameraSceneNode& camera, Tank& tank) override;
};

} // namespace scene
} // namespace irr
