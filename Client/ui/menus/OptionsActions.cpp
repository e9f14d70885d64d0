/*
 * Carries out the buttons of the options, in-game options and credits menus through the shared
 * action context. These actions switch menus with a sound, restore the defaults in both options
 * menus, save the settings and read them back, and return to the match. A save first writes the
 * menu's controls to the file. It then reloads the settings into the owner and, for the main
 * options only, into the view's video settings.
 */
#include "ui/menus/OptionsActions.h"

#include "core/ISoundController.h"
#include "core/ScopedSettings.h"
#include "network/IFrameController.h"
#include "ui/IViewHost.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuActionContext.h"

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

// Hides the menu, moves the cursor to the screen centre, restores the camera mode that was active
// before the menu opened, and shows the HUD. Without a view only the hide takes place.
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
    // Each standard() resets the stored settings and reloads them, so both menus' controls end up
    // showing the defaults.
    context.ui().optionsMenu().standard();
    context.ui().inGameOptionsMenu().standard();
}

void OptionsActions::reloadSavedSettings(bool video)
{
    ScopedSettings settings;
    // If the settings cannot be opened, nothing is reloaded.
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
    // Before the menus are built there is nothing to save, nor to read again.
    if (!context.menu())
        return;
    // The settings are read back even after a refusal, because every value except the refused
    // resolution was still written.
    const bool stored = context.ui().optionsMenu().save();
    reloadSavedSettings(true);
    // A refused resolution keeps the player in the options, where the red lines say why.
    if (stored)
        context.showStartMenu();
}

void OptionsActions::saveInGameOptions()
{
    context.playMenuSound(ISoundController::acceptSound);
    context.ui().inGameOptionsMenu().save();
    reloadSavedSettings(false);
    // The in-game save always ends by returning to the match.
    backToGame();
}
