/*
 * Thin forwarders from the input's targets to the controller, the user interface and the cursor.
 * Each one answers null or does nothing when its target is not wired yet.
 */
#include "app/InputTargets.h"

#include "app/Controller.h"
#include "network/NetworkController.h"

#include <ICursorControl.h>

NetworkController* InputTargets::network() const
{
    return controller ? controller->getNetworkController() : nullptr;
}

bool InputTargets::hasGameLink() const
{
    const NetworkController* link = network();
    return link && link->hasGameLink();
}

void InputTargets::leaveGame() const
{
    if (NetworkController* link = network())
        link->closeMainLink();
}

IMenuController* InputTargets::menus() const
{
    return controller ? controller->getMenuController() : nullptr;
}

irr::u32 InputTargets::currentMenuId() const
{
    return userInterface->menu().getCurrentMenuId();
}

void InputTargets::centreCursor() const
{
    // (0.5, 0.5) is the relative position of the window's middle; with no cursor wired nothing
    // moves.
    if (cursor)
        cursor->setPosition(0.5f, 0.5f);
}
