#pragma once

#include <ISceneNodeAnimator.h>

class IHud;
class IMatchView;
class Player;
class World;

namespace irr::scene
{
// Stand-in until the camera animators land: the View makes and attaches it; it moves
// nothing. It keeps the followed player and the orbit flag, and without a player to follow
// it sends the camera to the free mode, as the real one does.
class SpectatorCameraAnimator : public ISceneNodeAnimator
{
public:
    SpectatorCameraAnimator(World* world, IMatchView& view, IHud& hud);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;

    void updateCaption(Player* player, bool orbit);
    void switchPlayer(bool previous);
    Player* getFollowedPlayer() const { return followed; }

private:
    World* world;
    IMatchView& view;
    IHud& hud;
    Player* followed = nullptr;
    bool orbiting = false;
};
} // namespace irr::scene
