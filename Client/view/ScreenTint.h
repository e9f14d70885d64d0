#pragma once

#include <IGUIElement.h>
#include <SColor.h>

// A full-screen colour laid over the 3D scene for one frame: night vision and the view from
// under water. The View sets the colour before each GUI pass that should show it; the next
// draw fills the screen with it once and forgets it, so a frame without a tint draws nothing.
// Created right after the screen fader, so it lies above the fader and below the HUD and the
// menus. It never takes the mouse.
class ScreenTint : public irr::gui::IGUIElement
{
public:
    explicit ScreenTint(irr::gui::IGUIEnvironment* environment);

    // The colour of the next draw; a later call in the same frame replaces it.
    void setTint(irr::video::SColor colour);
    bool hasTint() const { return pending; }
    irr::video::SColor getTint() const { return colour; }

    void draw() override;
    bool isPointInside(const irr::core::position2d<irr::s32>&) const override { return false; }

private:
    irr::video::SColor colour;
    bool pending = false;
};
