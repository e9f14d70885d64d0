#pragma once

// SpectatorCameraAnimator: the camera of a player without a tank, which follows the other
// players one at a time under a caption and circles the winner at the end of a match.

#include <ISceneNodeAnimator.h>

#include <vector>

class IHud;
class ICameraDirector;
class Player;
class World;

namespace irr
{
namespace scene
{

// Camera mode 3: the camera follows another player's tank as the third-person camera would
// follow the own one, with a caption in the HUD ("Following <name>", kills, deaths). While
// the end-of-match statistics are shown it circles the followed tank instead, at 20 degrees
// per second of engine time, from 5 units above and 10 behind, looking at the platform.
// When no other player has a living, visible tank, it hands over to the free camera.
//
// The followed player is kept by id and looked up in the World at every use, so a player
// who leaves or a cleared World never leaves a dangling pointer here.
//
// The View makes, attaches and releases it; the World, the View and the HUD are borrowed
// and outlive it (the View makes a new one with every camera).
class SpectatorCameraAnimator : public ISceneNodeAnimator
{
public:
    static constexpr f32 kOrbitDegreesPerMs = 0.02f;

    SpectatorCameraAnimator(World* world, ICameraDirector& view, IHud& hud);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

    // Follows the player (none: nobody) and circles it when orbit is set, rebuilding the
    // caption. A player without a living, visible tank switches the View to the free camera
    // instead (and, when the View was spectating, makes the free camera its previous mode).
    void updateCaption(Player* player, bool orbit);
    // Follows the next (or previous) other player with a living, visible tank, in the
    // World's list order and wrapping at both ends; the orbit ends.
    void switchPlayer(bool previous);
    // The followed player, or none (also once that player has left the World).
    Player* getFollowedPlayer() const;
    // Follows nobody and stops circling, without touching the caption or the camera mode
    // (the View's entry into spectator mode from another mode).
    void clearFollowedPlayer();

private:
    std::vector<Player*> findCandidates() const;
    void advanceOrbit(u32 timeMs);

    World* GameWorld;
    ICameraDirector& Cameras;
    IHud& Hud;
    bool Following = false;
    s32 FollowedId = 0;
    bool Orbit = false;
    f32 OrbitAngleDeg = 0.f;
    // The engine time of the last circling step, while circling.
    bool OrbitClockRunning = false;
    u32 LastOrbitTimeMs = 0;
};

} // namespace scene
} // namespace irr
