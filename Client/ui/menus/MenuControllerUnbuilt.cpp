// Actions of the menu that is not built yet (the tank workshop). Each only logs that it
// was reached; the menu's own code replaces it.
#include "ui/menus/MenuController.h"

#include "core/Logger.h"

void MenuController::notBuiltYet(const char* action) const
{
    Logger::getInstance().logf(1, "MenuController::%s: not built yet, nothing done", action);
}

void MenuController::randomTank()
{
    notBuiltYet("randomTank");
}
void MenuController::nextPart()
{
    notBuiltYet("nextPart");
}
void MenuController::previousPart()
{
    notBuiltYet("previousPart");
}
void MenuController::nextCategory()
{
    notBuiltYet("nextCategory");
}
void MenuController::previousCategory()
{
    notBuiltYet("previousCategory");
}
void MenuController::createTank()
{
    notBuiltYet("createTank");
}
void MenuController::selectCamouflage(irr::s32 index)
{
    (void)index;
    notBuiltYet("selectCamouflage");
}
