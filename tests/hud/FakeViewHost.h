#pragma once

#include "ui/IViewHost.h"
#include "ui/UserInterface.h"

#include <ICameraSceneNode.h>

#include <vector>

// The View as the HUD sees it, without the View: a World, a GUI environment and a camera
// of the test's choice; everything else empty.
class FakeViewHost : public IViewHost
{
public:
    FakeViewHost(World* world, irr::gui::IGUIEnvironment* gui) : world(world), gui(gui) {}

    World* getWorld() const override { return world; }
    irr::IrrlichtDevice* getDevice() const override { return nullptr; }
    irr::gui::IGUIEnvironment* getGuiEnvironment() const override { return gui; }
    irr::gui::IGUIInOutFader* getFader() const override { return nullptr; }
    const std::vector<irr::core::stringw>& getAudioDeviceNames() const override { return audioDevices; }
    Menu* getMenu() const override { return nullptr; }
    UserInterface& getUserInterface() override { return userInterface; }
    irr::scene::ICameraSceneNode* getCamera() const override { return camera; }
    void requestDeviceRestart() override {}
    void loadVideoSettings(irr::io::IrrIni*) override {}

    World* world;
    irr::gui::IGUIEnvironment* gui;
    irr::scene::ICameraSceneNode* camera = nullptr;
    std::vector<irr::core::stringw> audioDevices;
    UserInterface userInterface;
};
