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

// What the input acts on, wired by the object graph (the cursor again after a device
// restart). Each is owned elsewhere and outlives the input; one not wired yet is null. The
// menus, the HUD, the chat box, the camera, the scenery and the workshop are reached
// through the user interface, the same faces the match uses: the do-nothing ones until the
// View's is set, and for every part not built.
struct InputTargets
{
    Controller* controller = nullptr;
    SoundController* soundController = nullptr;
    UserInterface* userInterface = &UserInterface::none();
    // The mouse cursor the aim reads and puts back in the middle of the window.
    irr::gui::ICursorControl* cursor = nullptr;

    UserInterface& ui() const { return *userInterface; }
    NetworkController* network() const;
    // A game link is up (the network controller's word, not the player's link).
    bool hasGameLink() const;
    // Gives the game server up: the network controller closes the link.
    void leaveGame() const;
    IMenuController* menus() const;
    irr::u32 currentMenuId() const;
    void centreCursor() const;
};
