#pragma once

#include "app/Controller.h"
#include "ui/menus/MenuController.h"
#include "view/View.h"
#include "world/World.h"

#include <memory>

// The menus as the program wires them: a new World, the View on it initialised on the
// process-wide device, and a new Controller with a menu controller, joined by the object
// graph. Returns the menu controller, which the Controller owns.
MenuController* wireMenus(std::unique_ptr<World>& world, View& view, std::unique_ptr<Controller>& controller);
