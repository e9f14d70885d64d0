/*
 * Hands every object of the graph its pointers. One user interface is chosen first and given alike
 * to the network controller, the match host and the input. The scene manager and the cursor
 * control come from the View's device. Each part is wired only when it is present, so a partial
 * graph from a test still wires.
 */
#include "app/ObjectGraph.h"

#include "app/Controller.h"
#include "app/InputController.h"
#include "app/SoundController.h"
#include "match/MatchHost.h"
#include "network/NetworkController.h"
#include "ui/IViewHost.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuController.h"

#include <IrrlichtDevice.h>

namespace
{
UserInterface& chooseUserInterface(const ObjectGraph& graph)
{
    if (graph.userInterface)
        return *graph.userInterface;
    // A given user interface wins; otherwise the View's is used, and the do-nothing one when there
    // is no View either.
    return graph.view ? graph.view->getUserInterface() : UserInterface::none();
}

void wireController(const ObjectGraph& graph, UserInterface& ui)
{
    Controller& controller = *graph.controller;
    controller.setWorld(graph.world);
    controller.setInputController(graph.input);
    controller.setSoundController(graph.sound);

    // Dereferenced without a check: the controller must already have a network controller when it
    // is wired.
    NetworkController& network = *controller.getNetworkController();
    network.setWorld(graph.world);
    network.setUserInterface(ui);
    MatchHost& match = controller.getMatchHost();
    match.setWorld(graph.world);
    match.setUserInterface(ui);
    match.setSoundController(graph.sound);
}

void wireMenus(const ObjectGraph& graph)
{
    MenuController& menus = *graph.menus;
    menus.setWorld(graph.world);
    menus.setView(graph.view);
    menus.setSoundController(graph.sound);
}
} // namespace

void ObjectGraph::wire() const
{
    UserInterface& ui = chooseUserInterface(*this);
    irr::IrrlichtDevice* device = view ? view->getDevice() : nullptr;
    if (controller)
        wireController(*this, ui);
    if (menus)
        wireMenus(*this);
    // With no device the sound is given a null scene manager, so it makes no sound nodes until a
    // later wire supplies one.
    if (sound)
        sound->setSceneManager(device ? device->getSceneManager() : nullptr);
    // Without a device this call is skipped, and the input keeps whatever cursor control it was
    // given before.
    if (input && device)
        input->setCursorControl(device->getCursorControl());
    if (input)
    {
        input->setController(controller);
        input->setUserInterface(ui);
        input->setSoundController(sound);
    }
}
