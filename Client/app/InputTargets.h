#pragma once

#include "ui/UserInterface.h"

#include <irrTypes.h>

namespace irr
{
namespace gui
{
class ICursorControl;
}
} // namespace irr

class Controller;
class NetworkController;
class SoundController;
class View;

// What the input acts on, wired by the object graph (the cursor again after a device
// restart). Each is owned elsewhere and outlives the input; one not wired yet is null, and
// the user interface is the do-nothing one until the View's is set.
struct InputTargets
{
    Controller* controller = nullptr;
    SoundController* soundController = nullptr;
    UserInterface* userInterface = &UserInterface::none();
    // The View itself, for its HUD, menus and cameras; none leaves the game input to the tank.
    View* view = nullptr;
    // The mouse cursor the aim reads and puts back in the middle of the window.
    irr::gui::ICursorControl* cursor = nullptr;

    NetworkController* network() const;
    IMenuController* menus() const;
    irr::u32 currentMenuId() const;
    void centreCursor() const;
};
