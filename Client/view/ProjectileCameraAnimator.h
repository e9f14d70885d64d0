#pragma once

#include <ISceneNodeAnimator.h>

class IHud;
class ICameraDirector;
class World;

namespace irr
{
namespace scene
{

// Camera mode 5: the camera rides half a unit behind the followed shell, looking along its
// flight. Once the shell can no longer be found in the World (or has no node), the View
// goes back to the camera mode it came from.
//
// The View makes, attaches and releases it; the new-projectile handler names the shell to
// follow. The World, the View and the HUD are borrowed and outlive it.
class ProjectileCameraAnimator : public ISceneNodeAnimator
{
public:
    ProjectileCameraAnimator(World* world, ICameraDirector& view, IHud& hud);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

    // The server's instance id of the shell to follow; 0 follows none.
    void setFollowedProjectile(u32 id) { FollowedId = id; }
    u32 getFollowedProjectile() const { return FollowedId; }

private:
    World* GameWorld;
    ICameraDirector& Cameras;
    IHud& Hud;
    u32 FollowedId = 0;
};

} // namespace scene
} // namespace irr
