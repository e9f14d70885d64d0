#pragma once

#include <ISceneNodeAnimator.h>

class IHud;
class IMatchView;
class World;

namespace irr::scene
{
// Stand-in until the camera animators land: the View makes and attaches it; it moves nothing.
class ProjectileCameraAnimator : public ISceneNodeAnimator
{
public:
    ProjectileCameraAnimator(World* world, IMatchView& view, IHud& hud);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;

    void setFollowedProjectile(u32 id) { followedId = id; }

private:
    World* world;
    IMatchView& view;
    IHud& hud;
    u32 followedId = 0;
};
} // namespace irr::scene
