#pragma once

#include <ISceneNodeAnimator.h>

class IHud;
class Tank;
class World;

namespace irr
{
namespace scene
{

class ICameraSceneNode;

// What the camera modes that ride with the local tank share: they move a camera, and only
// while the World's local tank lives and a map is active; otherwise the camera stays where
// it is. Each mode places the camera by that tank and sets the HUD's crosshair.
//
// The View makes, attaches and releases them; the World and the HUD are borrowed and
// outlive them (the View makes new ones with every camera).
class TankCameraAnimator : public ISceneNodeAnimator
{
public:
    TankCameraAnimator(World* world, IHud& hud) : GameWorld(world), Hud(hud) {}

    void animateNode(ISceneNode* node, u32 timeMs) override;

protected:
    virtual void place(ICameraSceneNode& camera, Tank& tank) = 0;

    World* GameWorld;
    IHud& Hud;
};

} // namespace scene
} // namespace irr
