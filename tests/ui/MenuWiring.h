#pragma once

#include "app/Controller.h"
#include "ui/menus/MenuController.h"
#include "view/View.h"
#include "world/World.h"

#include <memory>

// The menus as the program wires them: a new World on the device, the View on it
// initialised on that device, and a new Controller with a menu controller, joined by the
// object graph. Returns the menu controller, which the Controller owns.
MenuController* wireMenus(irr::IrrlichtDevice* device, std::unique_ptr<World>& world, View& view,
                          std::unique_ptr<Controller>& controller);
