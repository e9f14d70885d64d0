// The View's engine-device housekeeping: the restart after the options changed a device
// setting, run by the frame loop between frames, and the screenshot key's picture of the
// frame.
#include "view/View.h"

#include "core/Globals.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "ui/Line.h"
#include "ui/UserInterface.h"
#include "world/VegetationLoader.h"
#include "world/World.h"

#include <IFileSystem.h>
#include <IGUIEnvironment.h>
#include <IImage.h>
#include <ISceneManager.h>
#include <ITimer.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <GL/gl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr const char* kScreenshotDirectory = "screenshots";
constexpr irr::u32 kScreenshotLineColour = 0xFFFFFF64;

void drawLoadScreen(irr::video::IVideoDriver* driver)
{
    driver->beginScene(true, true, irr::video::SColor(0xFF000000));
    if (irr::video::ITexture* texture = driver->getTexture("media/textures/menu/load_screen.jpg"))
    {
        const irr::core::dimension2du screen = driver->getScreenSize();
        const irr::core::recti destination(0, 0, static_cast<irr::s32>(screen.Width),
                                           static_cast<irr::s32>(screen.Height));
        const irr::core::recti source(irr::core::vector2di(0, 0), texture->getOriginalSize());
        driver->draw2DImage(texture, destination, source, nullptr, nullptr, false);
    }
    driver->endScene();
}

// The frame as drawn so far, read from the back buffer before the swap: the engine's own
// screenshot reads the front buffer, which under Xvfb can be black.
irr::video::IImage* readBackBuffer(irr::video::IVideoDriver* driver)
{
    const irr::core::dimension2du size = driver->getScreenSize();
    if (size.Width == 0 || size.Height == 0)
        return nullptr;
    const std::size_t row = static_cast<std::size_t>(size.Width) * 4;
    std::vector<unsigned char> pixels(row * size.Height);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height), GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels.data());
    irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, size);
    if (!image)
        return nullptr;
    auto* target = static_cast<unsigned char*>(image->lock());
    // OpenGL's rows run bottom-up.
    for (irr::u32 y = 0; y < size.Height; ++y)
        std::memcpy(target + y * image->getPitch(), pixels.data() + (size.Height - 1 - y) * row, row);
    image->unlock();
    return image;
}

irr::video::IImage* frameImage(irr::video::IVideoDriver* driver)
{
    if (driver->getDriverType() == irr::video::EDT_OPENGL)
        return readBackBuffer(driver);
    return driver->createScreenShot(irr::video::ECF_A8R8G8B8, irr::video::ERT_FRAME_BUFFER);
}

// The old device goes with everything it made; the event receiver (the input controller)
// is the program's and is given to the new one.
irr::IEventReceiver* closeDevice()
{
    irr::IEventReceiver* receiver = gDevice->getEventReceiver();
    gDevice->getSceneManager()->clear();
    gDevice->getVideoDriver()->removeAllTextures();
    gDevice->closeDevice();
    gDevice->run();
    gDevice->drop();
    gDevice = nullptr;
    gSceneManager = nullptr;
    return receiver;
}
} // namespace

void View::takeScreenshot()
{
    // Served by render() before the frame is shown: the back buffer is still the frame.
    screenshotRequested = true;
}

void View::writeScreenshot()
{
    screenshotRequested = false;
    Logger& logger = Logger::getInstance();
    irr::video::IImage* image = frameImage(driver);
    if (!image)
        return;
    irr::io::IFileSystem* files = gDevice->getFileSystem();
    if (!files->existFile(kScreenshotDirectory))
    {
        const irr::core::stringc path = files->getWorkingDirectory() + "/" + kScreenshotDirectory;
        ::mkdir(path.c_str(), 0755);
        logger.log(0, "Creating screenshot directory");
    }
    if (files->existFile(kScreenshotDirectory))
    {
        char name[64];
        std::snprintf(name, sizeof name, "screenshots/screenshot_%u.jpg",
                      static_cast<unsigned>(gDevice->getTimer()->getRealTime()));
        if (driver->writeImageToFile(image, name))
        {
            logger.log(0, "New screenshot taken");
            auto line = std::make_unique<Line>(0u);
            line->addText(L"New screenshot taken", irr::video::SColor(kScreenshotLineColour));
            userInterface.hud().getChatArea().addLine(std::move(line));
        }
        else
        {
            logger.log(1, "Failed to take screenshot.");
        }
    }
    else
    {
        logger.log(1, "Screenshot directory doesnt exist");
    }
    image->drop();
}

void View::restartDeviceIfRequested()
{
    if (restartRequested)
        restartDevice();
}

void View::restartDevice()
{
    restartRequested = false;
    if (!gDevice || !deviceMaker)
        return;
    std::vector<ServerListEntry> rows;
    for (const ServerListEntry* row : userInterface.serverListWindow().getServers())
        rows.push_back(*row);
    cleanup();
    // The World's physics world holds its device. Kept, it would keep the old device (and its
    // window) alive past the new one's creation, and the old device takes the current GL
    // context with it when it finally goes: the new device's shaders and render targets fail
    // from then on.
    if (world)
        world->releaseDevice();
    irr::IEventReceiver* receiver = closeDevice();
    gui = nullptr;
    driver = nullptr;
    sceneManager = nullptr;
    handDeviceToParts();
    {
        ScopedSettings settings;
        if (settings)
            deviceMaker(settings.get(), receiver);
    }
    if (!gDevice)
    {
        // Ends as a failed start: the frame loop finds no device and the program shuts down.
        Logger::getInstance().log(1, "Could not create device");
        return;
    }
    gDevice->run();
    drawLoadScreen(gDevice->getVideoDriver());
    init();
    if (world)
        world->attachToDevice(gDevice);
    preloadVegetationAfterRestart();
    std::vector<ServerListEntry*> copies;
    for (ServerListEntry& row : rows)
        copies.push_back(&row);
    userInterface.serverListWindow().addServers(copies.begin(), copies.end());
    if (restartListener)
        restartListener();
}

void View::preloadVegetationAfterRestart()
{
    // The catalogue's meshes and textures came from the old device's caches, which are gone.
    if (world && world->getMapScene().getVegetationLoader())
        world->getMapScene().getVegetationLoader()->preload(VegetationLoader::kDefinitionsPath);
}
