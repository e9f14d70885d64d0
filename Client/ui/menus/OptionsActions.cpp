#include "ui/menus/OptionsActions.h"

#include "core/ISoundController.h"
#include "core/ScopedSettings.h"
#include "network/IFrameController.h"
#include "ui/IViewHost.h"
#include "ui/menus/InGameOptionsMenu.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuActionContext.h"
#include "ui/menus/OptionsMenu.h"

#include <ICursorControl.h>
#include <IrrlichtDevice.h>

void OptionsActions::showOptionsMenu()
{
    context.playMenuSound(ISoundController::acceptSound);
    context.ui().menu().showMenu(kMenuOptions);
}

void OptionsActions::showInGameOptionsMenu()
{
    context.playMenuSound(ISoundController::acceptSound);
    context.ui().menu().showMenu(kMenuInGameOptions);
}

void OptionsActions::showCreditsMenu()
{
    context.playMenuSound(ISoundController::acceptSound);
    context.ui().menu().showMenu(kMenuCredits);
}

void OptionsActions::backToGame()
{
    context.ui().menu().hideMenu();
    if (!context.view)
        return;
    irr::IrrlichtDevice* device = context.view->getDevice();
    if (device && device->getCursorControl())
        device->getCursorControl()->setPosition(0.5f, 0.5f);
    ICameraDirector& match = context.ui().camera();
    match.setCameraMode(match.getPreviousCameraMode());
    context.ui().hud().show();
}

void OptionsActions::restoreDefaultOptions()
{
    context.playMenuSound(ISoundController::cancelSound);
    Menu* menu = context.menu();
    if (!menu)
        return;
    menu->getOptionsMenu()->standard();
    menu->getInGameOptionsMenu()->standard();
}

void OptionsActions::reloadSavedSettings(bool video)
{
    ScopedSettings settings;
    if (!settings)
        return;
    if (context.owner)
        context.owner->reloadSettings(settings.get());
    if (video && context.view)
        context.view->loadVideoSettings(settings.get());
}

void OptionsActions::saveOptions()
{
    context.playMenuSound(ISoundController::acceptSound);
    Menu* menu = context.menu();
    if (!menu)
        return;
    const bool stored = menu->getOptionsMenu()->save();
    reloadSavedSettings(true);
    // A refused resolution keeps the player in the options, where the red lines say why.
    if (stored)
        context.showStartMenu();
}

void OptionsActions::saveInGameOptions()
{
    context.playMenuSound(ISoundController::acceptSound);
    if (Menu* menu = context.menu())
        menu->getInGameOptionsMenu()->save();
    reloadSavedSettings(false);
    backToGame();
}
