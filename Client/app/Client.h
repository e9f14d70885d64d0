#pragma once

#include <memory>

namespace irr::video
{
class IVideoModeList;
}

class Controller;
class DeviceOwner;
class DisplayConnection;
class InputController;
class MenuController;
class SoundController;
class View;
class WindowFocus;
class World;

// The application object: builds the object graph in a fixed order, runs the frame loop
// and tears everything down again. Calling order: constructor, init, run (only when init
// succeeded), shutdown (always), destructor (always). It owns the DeviceOwner (and through
// it the engine device), the World, the View, the Controller, the InputController and the
// SoundController.
class Client
{
public:
    Client();
    virtual ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool init();
    void run();
    void shutdown();
    // After an init that returned false: true when it was the game window that could not be
    // made (no display, or one that does not answer), not the settings or the network.
    bool lacksWindow() const { return windowFailed; }

    // The built-in default settings, with the desktop's resolution and colour depth (read
    // from the video modes given, else from X11).
    static void createDefaultSettings(irr::video::IVideoModeList* desktopModes = nullptr);

private:
    void drawLoadingScreen();
    void wireControllers();
    void rewireAfterRestart();
    void runActiveFrame(float deltaMs);
    void runInactiveFrame();
    void pauseWhileInactive();
    void takeFocusIfWanted(bool active);

    // Open from the first desktop query until the game window exists (see DisplayConnection).
    std::unique_ptr<DisplayConnection> startupDisplay;
    // Declared first of the owned objects, so it goes last: the others borrow its device.
    std::unique_ptr<DeviceOwner> deviceOwner;
    std::unique_ptr<World> world;
    std::unique_ptr<View> view;
    std::unique_ptr<Controller> controller;
    // The Controller's menu actions, which it owns.
    MenuController* menuController = nullptr;
    std::unique_ptr<InputController> inputController;
    std::unique_ptr<SoundController> soundController;
    // The window's, made again with each device (see WindowFocus); goes before the device.
    std::unique_ptr<WindowFocus> windowFocus;
    bool windowFailed = false;
};
