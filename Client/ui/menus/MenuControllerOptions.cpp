// The menu actions of the options, the in-game options and the credits.
#include "ui/menus/MenuController.h"

#include "core/Globals.h"
#include "core/ISoundController.h"
#include "core/ScopedSettings.h"
#include "network/IFrameController.h"
#include "ui/IViewHost.h"
#include "ui/menus/InGameOptionsMenu.h"
#include "ui/menus/Menu.h"
#include "ui/menus/OptionsMenu.h"

#include <ICursorControl.h>
#include <IrrlichtDevice.h>

void MenuController::showOptionsMenu()
{
    playMenuSound(ISoundController::acceptSound);
    if (menu())
        menu()->showMenu(kMenuOptions);
}

void MenuController::showInGameOptionsMenu()
{
    playMenuSound(ISoundController::acceptSound);
    if (menu())
        menu()->showMenu(kMenuInGameOptions);
}

void MenuController::showCreditsMenu()
{
    playMenuSound(ISoundController::acceptSound);
    if (menu())
        menu()->showMenu(kMenuCredits);
}

void MenuController::backToGame()
{
    // Returning to play hides the menus and puts the cursor in the middle of the window through
    // the relative coordinates 0.5, 0.5. It then restores the camera mode that was active before
    // and shows the HUD; without a view, only the first two steps happen.
    if (menu())
        menu()->hideMenu();
    if (gDevice && gDevice->getCursorControl())
        gDevice->getCursorControl()->setPosition(0.5f, 0.5f);
    if (!view)
        return;
    ICameraDirector& match = view->getUserInterface().camera();
    match.setCameraMode(match.getPreviousCameraMode());
    view->getUserInterface().hud().show();
}

void MenuController::restoreDefaultOptions()
{
    playMenuSound(ISoundController::cancelSound);
    if (!menu())
        return;
    // Both option menus reset to their defaults together, so neither keeps old values.
    menu()->getOptionsMenu()->standard();
    menu()->getInGameOptionsMenu()->standard();
}

void MenuController::reloadSavedSettings(bool video)
{
    ScopedSettings settings;
    // If the settings cannot be opened, nothing is reloaded.
    if (!settings)
        return;
    if (owner)
        owner->reloadSettings(settings.get());
    // Video settings reload only on request: the main options pass true, the in-game options
    // false.
    if (video && view)
        view->loadVideoSettings(settings.get());
}

void MenuController::saveOptions()
{
    playMenuSound(ISoundController::acceptSound);
    if (!menu())
        return;
    const bool stored = menu()->getOptionsMenu()->save();
    // The settings reload even when save returns false; only the return to the start menu depends
    // on that result.
    reloadSavedSettings(true);
    // A refused resolution keeps the player in the options, where the red lines say why.
    if (stored)
        showStartMenu();
}

void MenuController::saveInGameOptions()
{
    playMenuSound(ISoundController::acceptSound);
    if (menu())
        menu()->getInGameOptionsMenu()->save();
    reloadSavedSettings(false);
    backToGame();
}
