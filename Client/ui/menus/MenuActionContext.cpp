/*
 * Gives every group of actions the same null-tolerant way in. Each accessor returns null, or the
 * do-nothing user interface, while its part is not set. Sound calls are skipped while no sound
 * controller is set.
 */
#include "ui/menus/MenuActionContext.h"

#include "core/ISoundController.h"
#include "network/IFrameController.h"
#include "ui/IViewHost.h"
#include "ui/UserInterface.h"
#include "world/World.h"

void MenuActionContext::playMenuSound(const char* file) const
{
    if (sound)
        sound->playMenuSound(file, file);
}

UserInterface& MenuActionContext::ui() const
{
    return view ? view->getUserInterface() : UserInterface::none();
}

Menu* MenuActionContext::menu() const
{
    return view ? view->getMenu() : nullptr;
}

NetworkController* MenuActionContext::network() const
{
    return owner ? owner->getNetworkController() : nullptr;
}

Player* MenuActionContext::localPlayer() const
{
    return world ? world->getLocalPlayer() : nullptr;
}

void MenuActionContext::showStartMenu() const
{
    ui().menu().showMenu(kMenuStart);
    if (sound)
        sound->playMusic(ISoundController::mainMenuMusic);
}
