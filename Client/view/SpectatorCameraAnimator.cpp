/*
 * Keeps the followed player and the orbit flag but never moves the camera: animateNode does
 * nothing, and switchPlayer reapplies the current player. updateCaption with no player sends the
 * View to the free camera. When the View was in spectator mode, it also records the free camera as
 * the previous mode.
 */
#include "view/SpectatorCameraAnimator.h"

#include "ui/UserInterface.h"

namespace irr::scene
{
SpectatorCameraAnimator::SpectatorCameraAnimator(World* worldIn, IMatchView& viewIn, IHud& hudIn)
    : world(worldIn), view(viewIn), hud(hudIn)
{
}

void SpectatorCameraAnimator::animateNode(ISceneNode*, u32) {}

ISceneNodeAnimator* SpectatorCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new SpectatorCameraAnimator(world, view, hud);
}

void SpectatorCameraAnimator::updateCaption(Player* player, bool orbit)
{
    followed = player;
    orbiting = orbit;
    if (player)
        return;
    const bool wasSpectating = view.getCameraMode() == kCameraSpectator;
    view.setCameraMode(kCameraFree);
    if (wasSpectating)
        view.setPreviousCameraMode(kCameraFree);
}

void SpectatorCameraAnimator::switchPlayer(bool)
{
    updateCaption(followed, false);
}
} // namespace irr::scene
