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

// Once Create Tank is accepted the selection is what the drive shows and what is sent
// when it ends: the keys and buttons that would change it do nothing until the workshop
// is shown again.
TankWorkshopMenu* WorkshopActions::openWorkshop() const
{
    TankWorkshopMenu* menuView = workshop();
    return menuView && !menuView->isAssembling() ? menuView : nullptr;
}

bool WorkshopActions::selectionFixed() const
{
    return workshop() && !openWorkshop();
}

void WorkshopActions::randomTank()
{
    if (selectionFixed())
        return;
    context.playMenuSound(ISoundController::changePartSound);
    if (!workshop())
        return;
    workshop()->setSelectedParts(TankWorkshop::getInstance()->generateRandomTank());
    workshop()->refresh();
}

void WorkshopActions::nextPart()
{
    if (selectionFixed())
        return;
    context.playMenuSound(ISoundController::changePartSound);
    if (workshop())
        workshop()->nextPart();
}

void WorkshopActions::previousPart()
{
    if (selectionFixed())
        return;
    context.playMenuSound(ISoundController::changePartSound);
    if (workshop())
        workshop()->previousPart();
}

void WorkshopActions::nextCategory()
{
    if (selectionFixed())
        return;
    context.playMenuSound(ISoundController::upDownLevelSound);
    if (workshop())
        workshop()->nextCategory();
}

void WorkshopActions::previousCategory()
{
    if (selectionFixed())
        return;
    context.playMenuSound(ISoundController::upDownLevelSound);
    if (workshop())
        workshop()->previousCategory();
}

void WorkshopActions::selectCamouflage(irr::s32 index)
{
    if (!openWorkshop() || index < 0 || index >= static_cast<irr::s32>(TankWorkshop::kCamouflageCount))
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
