#pragma once

#include "core/EngineRef.h"
#include "ui/menus/IMenuView.h"
#include "world/TankPartIndices.h"

#include <ISceneNodeAnimator.h>

// The menus that are not built yet. Each is an empty full-screen view that says so in
// the log when it is shown; its own class replaces it here when it is written.
class UnbuiltMenu : public IMenuView
{
public:
    UnbuiltMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, const char* menuName);
    void show() override;

private:
    const char* name;
};

// What the game input reads of the workshop is here already: the parts chosen, whether the
// assembled tank went to the server, and the assembly's animator, which the workshop starts
// when the tank is created (none until then) and after whose end the tank is sent.
class TankWorkshopMenu : public UnbuiltMenu
{
public:
    TankWorkshopMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
        : UnbuiltMenu(parent, environment, "TankWorkshopMenu")
    {
    }

    const TankPartIndices& getSelectedParts() const { return selectedParts; }
    void setSelectedParts(const TankPartIndices& parts) { selectedParts = parts; }
    bool isTankSent() const { return tankSent; }
    void setTankSent(bool sent) { tankSent = sent; }
    irr::scene::ISceneNodeAnimator* getAssemblyAnimator() const { return assemblyAnimator.get(); }
    // The menu holds a reference while it is set.
    void setAssemblyAnimator(irr::scene::ISceneNodeAnimator* animator) { assemblyAnimator = shareRef(animator); }

private:
    TankPartIndices selectedParts;
    bool tankSent = false;
    EngineRef<irr::scene::ISceneNodeAnimator> assemblyAnimator;
};
