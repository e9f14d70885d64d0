#pragma once

#include "ui/hud/HudParts.h"

class Crosshair;
class ProgressBar;
class Tank;
class TankDirection;

// The HUD's gauges of the local tank: crosshair, health and reload bars, the direction
// gauge, the panel behind the minimap with the speed and the kit icon on it. The elements
// are children of the HUD, which keeps them; the textures come from the driver's cache and
// a missing one skips its drawing. Made and owned by the HUD; main thread only.
class HudGauges
{
public:
    HudGauges(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent, irr::s32 width, irr::s32 height);
    HudGauges(const HudGauges&) = delete;
    HudGauges& operator=(const HudGauges&) = delete;

    Crosshair* getCrosshair() const { return crosshair; }
    ProgressBar* getHealthBar() const { return healthBar; }
    ProgressBar* getPrimaryReloadBar() const { return primaryReloadBar; }
    ProgressBar* getSecondaryReloadBar() const { return secondaryReloadBar; }
    TankDirection* getTankDirection() const { return tankDirection; }
    const irr::core::recti& getPanelBackgroundRect() const { return panelBackgroundRect; }
    // The icon of the tank's kit at nowSec (the land mines greyed while cooling down);
    // none for no kit, another type or a missing picture.
    irr::video::ITexture* kitIcon(const Tank& tank, irr::u32 nowSec) const;

    // Crosshair, bars and direction gauge shown or hidden together.
    void setVisible(bool visible);
    // The gauges of a living tank, fed with its values; the crosshair only when asked for.
    void showFor(const Tank& tank, bool withCrosshair);

    // Whether the area lies over anything the panel shows: bars, direction gauge, speed.
    bool panelMeets(const irr::core::recti& area) const;

    void drawPanel();
    // The speed and the kit icon on the panel.
    void drawReadouts(const Tank& tank);

private:
    void addCrosshair();
    void addPanel(irr::s32 width, irr::s32 height);
    void addBars(irr::s32 width, irr::s32 height);
    void addTankDirection(irr::s32 width, irr::s32 height);
    void feed(const Tank& tank);
    void drawSpeed(const Tank& tank);
    void drawKitIcon(const Tank& tank);

    irr::gui::IGUIEnvironment* environment;
    irr::gui::IGUIElement* parent;
    Crosshair* crosshair = nullptr;
    ProgressBar* healthBar = nullptr;
    ProgressBar* primaryReloadBar = nullptr;
    ProgressBar* secondaryReloadBar = nullptr;
    TankDirection* tankDirection = nullptr;
    irr::video::ITexture* panelBackground = nullptr;
    irr::core::recti panelBackgroundRect;
    // Night vision, radar jammer, land mines, land mines cooling down.
    irr::video::ITexture* kitTextures[4] = {};
};
