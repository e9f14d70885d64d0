#pragma once

#include "ui/menus/IMenuView.h"

// The credits (menu 6): a framed text area with the people behind the game, the row of the
// three libraries' badges, and Back and Quit buttons. Its content never changes.
class CreditsMenu : public IMenuView
{
public:
    CreditsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment);

private:
    void createCredits();
};
