#pragma once

#include <irrTypes.h>

class Player;

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

// The in-match HUD as the match, the camera animators and the game input work it.
class IHud
{
public:
    virtual ~IHud() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Shown (show) rather than hidden (hide): the HUD key swaps the two.
    virtual bool isShown() const = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    // The spectator camera's caption names the player it follows, with its kills and
    // deaths; the spectator camera shows it while it is placed.
    virtual void showCaption(const Player& followed) = 0;
    virtual void setCaptionVisible(bool visible) = 0;

    // The crosshair as the camera animators drive it. The offset is in pixels of a
    // 720-line screen below the centre (negative: above).
    virtual void setCrosshairVisible(bool visible) = 0;
    virtual void setCrosshairVerticalOffset(irr::f32 pixels720) = 0;
    // The local player dealt damage: the crosshair confirms the hit for 1700 ms.
    virtual void startHitConfirm() = 0;
    // The local tank was hit from the side at angleDeg (0, 90, 180 or 270): an image turned
    // that way shows for 2500 ms.
    virtual void startHitSide(irr::f32 angleDeg) = 0;
    // Both crosshair indicators idle (respawn).
    virtual void resetIndicators() = 0;
    // The minimap's map image (the map's "minimap.jpg"); the driver's cache keeps it.
    virtual void setMapTexture(irr::video::ITexture* texture) = 0;
    // Whose tank the minimap follows; none follows the camera. The minimap also drops a
    // player by itself once the World no longer lists it.
    virtual void setTrackedPlayer(Player* player) = 0;
    // The score table (held open by the statistics key, shown at the end of a match).
    virtual void setScoreTableVisible(bool visible) = 0;
    // The big centre text ("GAME STARTING!", the respawn countdown, the join prompt).
    virtual void setCenterTextVisible(bool visible) = 0;
};

// Stands in while no HUD is built.
class NoHud final : public IHud
{
public:
    void show() override {}
    void hide() override {}
    bool isShown() const override { return false; }
    void enable() override {}
    void disable() override {}
    void showCaption(const Player&) override {}
    void setCaptionVisible(bool) override {}
    void setCrosshairVisible(bool) override {}
    void setCrosshairVerticalOffset(irr::f32) override {}
    void startHitConfirm() override {}
    void startHitSide(irr::f32) override {}
    void resetIndicators() override {}
    void setMapTexture(irr::video::ITexture*) override {}
    void setTrackedPlayer(Player*) override {}
    void setScoreTableVisible(bool) override {}
    void setCenterTextVisible(bool) override {}
};
