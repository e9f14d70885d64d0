// The tank workshop's actions: its buttons and, while it is the menu, the arrow keys and
// Return.
#include "ui/menus/MenuController.h"

#include "core/ISoundController.h"
#include "scene/TankAnimator.h"
#include "ui/IViewHost.h"
#include "ui/menus/Menu.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "world/TankWorkshop.h"

#include <IGUIInOutFader.h>

namespace
{
const char* const kTankAssembleSource = "TANK_ASSEMBLE";
const irr::u32 kAssemblyFadeMs = 3000;
} // namespace

TankWorkshopMenu* MenuController::workshop() const
{
    return menu() ? menu()->getTankWorkshopMenu() : nullptr;
}

void MenuController::randomTank()
{
    playMenuSound(ISoundController::changePartSound);
    if (!workshop())
        return;
    workshop()->setSelectedParts(TankPartIndices::fromRandomTank(TankWorkshop::getInstance()->generateRandomTank()));
    workshop()->refresh();
}

void MenuController::nextPart()
{
    playMenuSound(ISoundController::changePartSound);
    if (workshop())
        workshop()->nextPart();
}

void MenuController::previousPart()
{
    playMenuSound(ISoundController::changePartSound);
    if (workshop())
        workshop()->previousPart();
}

void MenuController::nextCategory()
{
    playMenuSound(ISoundController::upDownLevelSound);
    if (workshop())
        workshop()->nextCategory();
}

void MenuController::previousCategory()
{
    playMenuSound(ISoundController::upDownLevelSound);
    if (workshop())
        workshop()->previousCategory();
}

void MenuController::selectCamouflage(irr::s32 index)
{
    if (!workshop() || index < 0 || index >= static_cast<irr::s32>(TankWorkshop::CAMOUFLAGE_COUNT))
        return;
    const irr::u32 camouflage = static_cast<irr::u32>(index);
    if (camouflage == workshop()->getSelectedParts().camouflage)
        return;
    playMenuSound(ISoundController::changeCamouflageSound);
    workshop()->setCamouflage(camouflage);
}

// Within the budget and only once per assembly: Return and the focused Create Tank button
// both report the same key release in one frame, and the drive is not running before its
// second step, so an assembly already attached to the preview tank refuses as well.
void MenuController::createTank()
{
    TankWorkshopMenu* menuView = workshop();
    if (!menuView || menuView->getPointsUsed() > TankWorkshop::getInstance()->getPointBudget())
        return;
    irr::scene::TankAnimator* assembly = menuView->getAssemblyAnimator();
    if (!assembly || assembly->isRunning() || menuView->isAssembling())
        return;
    if (sound)
        sound->playMenuSound(kTankAssembleSource, ISoundController::tankAssembleSound);
    menuView->startAssembly();
    if (irr::gui::IGUIInOutFader* fader = view ? view->getFader() : nullptr)
        fader->fadeOut(kAssemblyFadeMs);
}
