#pragma once

#include "ui/menus/IMenuView.h"

class World;
namespace irr
{
namespace gui
{
class IGUIButton;
}
} // namespace irr

// The menu opened during a match over the translucent scene: Disconnect, Options and, in
// team deathmatch while the local player has a tank, Switch Team.
class InGameMenu : public IMenuView
{
public:
    InGameMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, World* world);

    // Decides the Switch Team button each time the menu is shown.
    void show() override;
    void hide() override;

    irr::gui::IGUIButton* getSwitchTeamButton() const { return switchTeamButton; }

private:
    bool canSwitchTeam() const;

    irr::gui::IGUIButton* switchTeamButton;
    World* world;
};
