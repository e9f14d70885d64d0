/*
 * Wires the program's objects for tests: wireMenus creates the World, initialises the View and
 * makes the Controller with its menu controller, joining them through an ObjectGraph; wireInput
 * joins an InputController to those objects the same way.
 */
#include "MenuWiring.h"

#include "app/ObjectGraph.h"

MenuController* wireMenus(irr::IrrlichtDevice* device, std::unique_ptr<World>& world, View& view,
                          std::unique_ptr<Controller>& controller)
{
    world.reset(new World(device));
    view.setWorld(world.get());
    view.init(DeviceLease{device});
    controller.reset(new Controller());
    auto* menuController = new MenuController(controller.get());
    // The Controller takes ownership here, so the returned raw pointer stays valid only while
    // controller holds it.
    controller->setMenuController(std::unique_ptr<IMenuController>(menuController));
    ObjectGraph graph;
    graph.controller = controller.get();
    graph.world = world.get();
    graph.view = &view;
    graph.menus = menuController;
    graph.wire();
    return menuController;
}

void wireInput(InputController& input, World& world, View& view, Controller& controller, MenuController& menuController)
{
    ObjectGraph graph;
    graph.controller = &controller;
    graph.world = &world;
    graph.view = &view;
    graph.input = &input;
    graph.menus = &menuController;
    graph.wire();
}
