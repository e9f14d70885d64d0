#include "view/View.h"

#include "core/Globals.h"
#include "core/Logger.h"
#include "ui/menus/Menu.h"

#include <IGUIEnvironment.h>
#include <IGUIInOutFader.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

// The menus were removed by cleanup() while the GUI still existed.
View::~View() = default;

void View::init()
{
    if (!gDevice)
        return;
    gui = gDevice->getGUIEnvironment();
    driver = gDevice->getVideoDriver();
    // Created first, so drawn below the menus.
    fader = gui->addInOutFader(nullptr, nullptr, -1);
    menu = new Menu(this, gui);
    menu->drop(); // the GUI root keeps it
    attachUserInterface();
    menu->showMenu(kMenuStart);
}

void View::cleanup()
{
    Logger& logger = Logger::getInstance();
    logger.log(0, "View::cleanup()");
    logger.log(0, "Menu cleanup..");
    userInterface.detach();
    if (menu)
        menu->remove();
    menu = nullptr;
    logger.log(0, "Menu cleanup DONE");
    if (fader)
        fader->remove();
    fader = nullptr;
    logger.log(0, "View::cleanup() DONE");
}

void View::render()
{
    if (!driver || !gui)
        return;
    driver->beginScene(true, true, irr::video::SColor(0x00000000));
    gui->drawAll();
    driver->endScene();
}

void View::attachUserInterface()
{
    UserInterface::Parts parts = menu->getUserInterfaceParts();
    parts.view = this;
    userInterface.attach(parts);
}
