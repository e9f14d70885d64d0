/*
 * Runs the client's lifetime around the shared globals gDevice and gSceneManager and the Config
 * singleton. The constructor names the settings file and installs defaults built from the desktop
 * mode; init then opens the settings, builds the device from them, shows the load screen and
 * closes the settings again. run loops until the device stops, and the destructor clears the GUI
 * and scene before dropping the device and destroying Config.
 */
#include "core/Client.h"

#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "core/DesktopMode.h"
#include "core/DeviceFactory.h"
#include "core/Globals.h"
#include "core/Logger.h"
#include "core/Timer.h"

#include <irrlicht.h>

namespace
{
const char* const kLoadScreen = "media/textures/menu/load_screen.jpg";
constexpr irr::u32 kInactiveSleepMs = 200;
} // namespace

Client::Client()
{
    // A null device tells the desktop's video mode and gives the settings a file system.
    createTemporaryDevice();
    Config::setFileName("client.ini");
    createDefaultSettings();
}

void Client::createDefaultSettings()
{
    // Config::open compares the loaded file against these defaults and adds any key it lacks.
    Config::getInstance()->setDefaults(createDefaultSettingsDocument(queryDesktopMode()));
}

bool Client::init()
{
    Logger& logger = Logger::getInstance();
    logger.log(1, "Brakmor Client");
    logger.logf(1, "Version: %s", "1.2.1");

    // Each open() must be matched by close(): the document stays alive while createDevice reads
    // from it.
    irr::io::IrrIni* settings = Config::getInstance()->open();
    if (!settings)
        return false;

    createDevice(settings, nullptr);
    if (!gDevice)
    {
        logger.log(1, "Could not create device");
        return false;
    }
    drawLoadingScreen();

    Config::getInstance()->close();
    return true;
}

void Client::drawLoadingScreen()
{
    irr::video::IVideoDriver* driver = gDevice->getVideoDriver();
    irr::gui::IGUIEnvironment* gui = gDevice->getGUIEnvironment();
    irr::video::ITexture* texture = driver->getTexture(kLoadScreen);
    // Clears to opaque black first, so a missing texture still gives a black screen.
    driver->beginScene(true, true, irr::video::SColor(0xff000000));
    if (texture)
    {
        irr::core::dimension2du screen = gui->getVideoDriver()->getScreenSize();
        irr::core::recti destination(0, 0, static_cast<irr::s32>(screen.Width), static_cast<irr::s32>(screen.Height));
        irr::core::recti source(irr::core::vector2di(0, 0), texture->getOriginalSize());
        // Stretches the whole texture over the screen, e.g. a 1024x768 image onto 1920x1080.
        driver->draw2DImage(texture, destination, source, nullptr, nullptr, false);
    }
    driver->endScene();
}

void Client::run()
{
    Timer timer;
    timer.getElapsedMs(); // the first reading measures from an arbitrary origin
    while (gDevice->run())
    {
        float deltaMs = timer.getElapsedMs();
        (void)deltaMs;
        if (!gDevice->isWindowActive())
            runInactiveFrame();
    }
    gDevice->closeDevice();
}

void Client::runInactiveFrame()
{
    // An inactive window renders about five frames a second and keeps the sound silent.
    gDevice->yield();
    gDevice->sleep(kInactiveSleepMs);
}

void Client::shutdown()
{
    Logger::getInstance().log(1, "Client Exit");
}

Client::~Client()
{
    // GUI and scene are cleared while the device still exists; both globals are nulled so later
    // checks see no device.
    if (gDevice)
    {
        gDevice->getGUIEnvironment()->clear();
        if (gSceneManager)
            gSceneManager->clear();
        gDevice->drop();
        gDevice = nullptr;
        gSceneManager = nullptr;
    }
    Config::destroyInstance();
}
