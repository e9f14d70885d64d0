#pragma once

#include "app/Controller.h"
#include "ui/menus/MenuController.h"
#include "view/View.h"
#include "world/World.h"

#include <memory>

class InputController;

// The menus as the program wires them: a new World on the device, the View on it
// initialised on that device, and a new Controller with a menu controller, joined by the
// object graph. Returns the menu controller, which the Controller owns.
MenuController* wireMenus(irr::IrrlichtDevice* device, std::unique_ptr<World>& world, View& view,
                          std::unique_ptr<Controller>& controller);

// The input controller joined to the menus wired above, as the program joins it.
void wireInput(InputController& input, World& world, View& view, Controller& controller,
               MenuController& menuController);
