#include "ui/menus/WorkshopActions.h"

#include "core/ISoundController.h"
#include "scene/TankAnimator.h"
#include "ui/IViewHost.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuActionContext.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "world/TankWorkshop.h"

#include <IGUIInOutFader.h>

namespace
{
const char* const kTankAssembleSource = "TANK_ASSEMBLE";
const irr::u32 kAssemblyFadeMs = 3000;
} // namespace

TankWorkshopMenu* WorkshopActions::workshop() const
{
    Menu* menu = context.menu();
    return menu ? menu->getTankWorkshopMenu() : nullptr;
}

void WorkshopActions::randomTank()
{
    context.playMenuSound(ISoundController::changePartSound);
    if (!workshop())
        return;
    workshop()->setSelectedParts(TankPartIndices::fromRandomTank(TankWorkshop::getInstance()->generateRandomTank()));
    workshop()->refresh();
}

void WorkshopActions::nextPart()
{
    context.playMenuSound(ISoundController::changePartSound);
    if (workshop())
        workshop()->nextPart();
}

void WorkshopActions::previousPart()
{
    context.playMenuSound(ISoundController::changePartSound);
    if (workshop())
        workshop()->previousPart();
}

void WorkshopActions::nextCategory()
{
    context.playMenuSound(ISoundController::upDownLevelSound);
    if (workshop())
        workshop()->nextCategory();
}

void WorkshopActions::previousCategory()
{
    context.playMenuSound(ISoundController::upDownLevelSound);
    if (workshop())
        workshop()->previousCategory();
}

void WorkshopActions::selectCamouflage(irr::s32 index)
{
    if (!workshop() || index < 0 || index >= static_cast<irr::s32>(TankWorkshop::kCamouflageCount))
        return;
    const irr::u32 camouflage = static_cast<irr::u32>(index);
    if (camouflage == workshop()->getSelectedParts().camouflage)
        return;
    context.playMenuSound(ISoundController::changeCamouflageSound);
    workshop()->setCamouflage(camouflage);
}

// Within the budget and only once per assembly: Return and the focused Create Tank button
// both report the same key release in one frame, and the drive is not running before its
// second step, so an assembly already attached to the preview tank refuses as well.
void WorkshopActions::createTank()
{
    TankWorkshopMenu* menuView = workshop();
    if (!menuView || menuView->getPointsUsed() > TankWorkshop::getInstance()->getPointBudget())
        return;
    irr::scene::TankAnimator* assembly = menuView->getAssemblyAnimator();
    if (!assembly || assembly->isRunning() || menuView->isAssembling())
        return;
    if (context.sound)
        context.sound->playMenuSound(kTankAssembleSource, ISoundController::tankAssembleSound);
    menuView->startAssembly();
    if (irr::gui::IGUIInOutFader* fader = context.view ? context.view->getFader() : nullptr)
        fader->fadeOut(kAssemblyFadeMs);
}
