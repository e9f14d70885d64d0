#include "app/Client.h"

#include "app/Controller.h"
#include "app/DeviceFactory.h"
#include "app/DeviceOwner.h"
#include "app/FrameLimiter.h"
#include "app/FramePacing.h"
#include "app/InputController.h"
#include "app/ObjectGraph.h"
#include "app/SoundController.h"
#include "core/BuildConfig.h"
#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "core/DesktopMode.h"
#include "core/DisplayConnection.h"
#include "core/Logger.h"
#include "core/ProcessFigures.h"
#include "core/ScopedSettings.h"
#include "core/SettingsFilePath.h"
#include "core/TexturesWithoutMipMaps.h"
#include "core/Timer.h"
#include "core/WindowFocus.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "ui/menus/MenuController.h"
#include "view/CameraDirector.h"
#include "view/View.h"
#include "world/TankBuilder.h"
#include "world/TankWorkshop.h"
#include "world/World.h"

#include <irrlicht.h>

namespace
{
const char* const kLoadScreen = "media/textures/menu/load_screen.jpg";
constexpr irr::u32 kInactiveSleepMs = 200;

// The start-up's cost as the player sees it: the first frame is the start menu's.
void logStartMenuDrawn()
{
    Logger::getInstance().log(1, "Start menu drawn " + processfigures::describe());
}
} // namespace

Client::Client() : startupDisplay(std::make_unique<DisplayConnection>()), deviceOwner(std::make_unique<DeviceOwner>())
{
    // A null device tells the desktop's video mode and gives the settings a file system
    // until the game window exists.
    EngineRef<irr::IrrlichtDevice> temporary = createTemporaryDevice();
    Config::setFileName("client.ini");
    SettingsFilePath::removeStaleTemporaries("client.ini");
    Config::getInstance()->setFileSystem(temporary ? temporary->getFileSystem() : nullptr);
    createDefaultSettings(temporary ? temporary->getVideoModeList() : nullptr);
    closeTemporaryDevice(std::move(temporary));
    view = std::make_unique<View>();
    Networking::reset();
    controller = std::make_unique<Controller>();
    auto menus = std::make_unique<MenuController>(controller.get());
    menuController = menus.get();
    controller->setMenuController(std::move(menus));
}

void Client::createDefaultSettings(irr::video::IVideoModeList* desktopModes)
{
    Config::getInstance()->setDefaults(createDefaultSettingsDocument(queryDesktopMode(desktopModes)));
}

bool Client::init()
{
    Logger& logger = Logger::getInstance();
    logger.log(1, "Brakmor Client");
    logger.logf(1, "Version: %s", buildconfig::kVersion);

    {
        // Closed at the end of this block, on every return path too.
        ScopedSettings settings;
        if (!settings)
            return false;

        inputController = std::make_unique<InputController>();
        inputController->setController(controller.get());
        const bool opened = deviceOwner->open(inputController.get());
        startupDisplay.reset(); // the window's own connection keeps the server from now on
        if (!opened)
        {
            logger.log(1, "Could not create device");
            windowFailed = true;
            return false;
        }
        Config::getInstance()->setFileSystem(deviceOwner->getDevice()->getFileSystem());
        windowFocus = std::make_unique<WindowFocus>(deviceOwner->getDevice());
        drawLoadingScreen();
        inputController->loadKeyBindings(settings.get());

        const DeviceLease lease = deviceOwner->lease();
        world = std::make_unique<World>(lease.device, lease.caches);
        soundController = std::make_unique<SoundController>(world.get());
        std::vector<irr::core::stringw> deviceNames;
        for (int i = 0; i < soundController->getDeviceCount(); ++i)
            deviceNames.push_back(irr::core::stringw(soundController->getDeviceName(i).c_str()));
        view->setAudioDeviceNames(deviceNames);
        view->setWorld(world.get());
        view->setDeviceRenewal([this] { return deviceOwner->renew(); }, [this] { rewireAfterRestart(); });
        view->init(lease);

        wireControllers();
        if (!controller->getNetworkController()->init(world.get(), view->getUserInterface()))
            return false;

        soundController->loadAudioSettings(settings.get());
    }
    controller->getMenuController()->showStartMenu();
    return true;
}

void Client::wireControllers()
{
    ObjectGraph graph;
    graph.controller = controller.get();
    graph.world = world.get();
    graph.view = view.get();
    graph.input = inputController.get();
    graph.sound = soundController.get();
    graph.menus = menuController;
    graph.wire();
}

// The new device brings a new cursor control, scene manager, file system and user
// interface; the World, the links, the sound and the settings are the same objects as before.
void Client::rewireAfterRestart()
{
    Config::getInstance()->setFileSystem(deviceOwner->getDevice()->getFileSystem());
    windowFocus = std::make_unique<WindowFocus>(deviceOwner->getDevice());
    wireControllers();
}

void Client::drawLoadingScreen()
{
    irr::video::IVideoDriver* driver = deviceOwner->getDevice()->getVideoDriver();
    irr::gui::IGUIEnvironment* gui = deviceOwner->getDevice()->getGUIEnvironment();
    irr::video::ITexture* texture = nullptr;
    {
        const TexturesWithoutMipMaps drawnIn2d(driver);
        texture = driver->getTexture(kLoadScreen);
    }
    driver->beginScene(true, true, irr::video::SColor(0xff000000));
    if (texture)
    {
        irr::core::dimension2du screen = gui->getVideoDriver()->getScreenSize();
        irr::core::recti destination(0, 0, static_cast<irr::s32>(screen.Width), static_cast<irr::s32>(screen.Height));
        irr::core::recti source(irr::core::vector2di(0, 0), texture->getOriginalSize());
        driver->draw2DImage(texture, destination, source, nullptr, nullptr, false);
    }
    driver->endScene();
    // Shown once: the loading menu loads the picture again when it is first drawn. Until
    // then its 8 MiB (decoded copy and texture) are not held at the start menu.
    if (texture)
        driver->removeTexture(texture);
}

void Client::run()
{
    Timer timer;
    timer.getElapsedMs(); // the first reading measures from an arbitrary origin
    FrameLimiter limiter;
    bool firstFrame = true;
    // A failed device restart leaves no device: the loop ends as after a failed start.
    while (deviceOwner->getDevice() && deviceOwner->getDevice()->run())
    {
        // Asked each frame: a device restart may bring another driver, a map starts a match.
        const double loopLimit = deviceOwner->getFrameRateLimit();
        limiter.setRate(world->isActive() ? loopLimit : menuFrameRateLimit(loopLimit));
        // Network handlers run first so that this frame's update sees what they changed.
        if (!controller->pollNetwork())
            break;
        float deltaMs = timer.getElapsedMs();
        controller->update(deltaMs);
        const bool active = deviceOwner->getDevice()->isWindowActive();
        takeFocusIfWanted(active);
        if (active)
            runActiveFrame(deltaMs);
        else
            runInactiveFrame();
        // Between frames, never inside one: a packet handler draws frames of its own while
        // a map loads, and a restart there would rebuild the objects it is working on.
        view->restartDeviceIfRequested();
        if (firstFrame)
            logStartMenuDrawn();
        firstFrame = false;
        // After the frame, not before it: a window that starts without the focus (no window
        // manager has given it yet) shows its start menu at once.
        if (!active)
            pauseWhileInactive();
        limiter.endFrame();
    }
    if (deviceOwner->getDevice())
        deviceOwner->getDevice()->closeDevice();
}

void Client::runActiveFrame(float deltaMs)
{
    inputController->update(deltaMs, *world);
    if (soundController->hasAudioManager())
        soundController->update();
    view->render();
}

void Client::runInactiveFrame()
{
    // An inactive window keeps the sound silent; the pause after the frame keeps its rate low.
    if (soundController->hasAudioManager())
    {
        soundController->updateEngineOnly();
        soundController->silenceListener();
    }
    inputController->endFrame();
    // One frame with the camera in mode 4 (nobody steers it), then the mode it had, so that
    // the tank camera is back when the window becomes active again.
    const irr::s32 mode = view->getCameraDirector().getCameraMode();
    view->getCameraDirector().suspendCamera();
    view->render();
    view->getCameraDirector().resumeCamera(mode);
}

// Before the inactive frame ages the mouse buttons: a click into the inactive window is
// still seen.
void Client::takeFocusIfWanted(bool active)
{
    if (!windowFocus)
        return;
    const bool clicked = inputController->wasPressed(InputController::kLeftButton) ||
                         inputController->wasPressed(InputController::kRightButton) ||
                         inputController->wasPressed(InputController::kMiddleButton);
    windowFocus->frame(active, clicked);
}

// An inactive window renders about five frames a second.
void Client::pauseWhileInactive()
{
    if (irr::IrrlichtDevice* device = deviceOwner->getDevice())
    {
        device->yield();
        device->sleep(kInactiveSleepMs);
    }
}

void Client::shutdown()
{
    Logger::getInstance().log(1, "Client Exit");
    if (deviceOwner->getDevice())
        deviceOwner->getDevice()->setEventReceiver(nullptr);
    inputController.reset();
    controller->getNetworkController()->stop();
    view->cleanup();
}

Client::~Client()
{
    inputController.reset();
    soundController.reset();
    controller.reset();
    view.reset();
    world.reset();
    windowFocus.reset();
    deviceOwner.reset();
    TankWorkshop::destroyInstance();
    Config::destroyInstance();
    Networking::destroyInstance();
}
