/*
 * Builds the in-game menu's three buttons over the tinted background and decides on each show
 * whether Switch Team may appear. canSwitchTeam reads the world's game mode and the local player's
 * tank at that moment, so the button follows the match's current state.
 */
#include "ui/menus/InGameMenu.h"

#include "ui/UserInterface.h"
#include "ui/menus/MenuImageButton.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/World.h"

#include <IGUIButton.h>

using irr::core::recti;

InGameMenu::InGameMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, World* gameWorld)
    : IMenuView(parent, environment), world(gameWorld)
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    addInGameBackground();
    // On a screen 800 wide, Disconnect spans x 552 to 748, Options x 336 to 464 and Switch Team x
    // 152 to 348.
    addMenuImageButton(Environment, this, recti(w / 2 + w / 4 - 48, h - 72, w / 2 + w / 4 + 148, h - 24),
                       kGuiDisconnect, "InGameMenu Disconnect Button Sprite Bank",
                       "media/textures/menu/btn_disconnect.png");
    addMenuImageButton(Environment, this, recti(w / 2 - 64, h - 72, w / 2 + 64, h - 24), kGuiInGameOptions,
                       "InGame Options Button Sprite Bank", "media/textures/menu/btn_options.png");
    switchTeamButton = addMenuImageButton(
        Environment, this, recti(w / 2 - w / 4 - 48, h - 72, w / 2 - w / 4 + 148, h - 24), kGuiSwitchTeam,
        "InGameMenu Switch Team Button Sprite Bank", "media/textures/menu/btn_switch_team.png");
    IMenuView::hide();
}

bool InGameMenu::canSwitchTeam() const
{
    // Without a world, a game or a local player, the button stays hidden.
    if (!world || !world->getGame() || !world->getLocalPlayer())
        return false;
    return world->getGame()->getMode() == kGameModeTeamDeathmatch && world->getLocalPlayer()->getTank() != nullptr;
}

void InGameMenu::show()
{
    IMenuView::show();
    // When no button was made, the base show is all that happens.
    if (!switchTeamButton)
        return;
    const bool allowed = canSwitchTeam();
    switchTeamButton->setVisible(allowed);
    switchTeamButton->setEnabled(allowed);
}

void InGameMenu::hide()
{
    IMenuView::hide();
}
