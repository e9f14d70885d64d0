// Actions of the menus that are not built yet (options, in-game options, credits). Each only
// logs that it was reached; the menu's own code replaces it.
#include "ui/menus/MenuController.h"

#include "core/Logger.h"

void MenuController::notBuiltYet(const char* action) const
{
    Logger::getInstance().logf(1, "MenuController::%s: not built yet, nothing done", action);
}

void MenuController::showOptionsMenu()
{
    notBuiltYet("showOptionsMenu");
}
void MenuController::showInGameOptionsMenu()
{
    notBuiltYet("showInGameOptionsMenu");
}
void MenuController::showCreditsMenu()
{
    notBuiltYet("showCreditsMenu");
}
void MenuController::restoreDefaultOptions()
{
    notBuiltYet("restoreDefaultOptions");
}
void MenuController::saveOptions()
{
    notBuiltYet("saveOptions");
}
void MenuController::backToGame()
{
    notBuiltYet("backToGame");
}
void MenuController::saveInGameOptions()
{
    notBuiltYet("saveInGameOptions");
}
