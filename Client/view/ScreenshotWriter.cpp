/*
 * Saves one frame to disk when a screenshot was asked for. It clears the request, then reads the
 * frame: from the OpenGL back buffer, or otherwise through the driver's screenshot call. It then
 * makes the screenshots directory if it is missing, and writes the image as a JPEG named after the
 * device's real time.
 */
#include "view/ScreenshotWriter.h"

#include "core/EngineRef.h"
#include "core/Logger.h"

#include <IFileSystem.h>
#include <IImage.h>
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

// The frame as drawn so far, read from the back buffer before the swap: the engine's own
// screenshot reads the front buffer, which under Xvfb can be black.
EngineRef<irr::video::IImage> readBackBuffer(irr::video::IVideoDriver* driver)
{
    const irr::core::dimension2du size = driver->getScreenSize();
    if (size.Width == 0 || size.Height == 0)
        return nullptr;
    // Four bytes per BGRA pixel; with pack alignment 1 set below, rows have no padding, so the
    // buffer is exactly row * height bytes.
    const std::size_t row = static_cast<std::size_t>(size.Width) * 4;
    std::vector<unsigned char> pixels(row * size.Height);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // In memory, GL_BGRA bytes match A8R8G8B8 on little-endian machines, so rows are copied
    // without swapping channels.
    glReadPixels(0, 0, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height), GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels.data());
    EngineRef<irr::video::IImage> image = adoptRef(driver->createImage(irr::video::ECF_A8R8G8B8, size));
    if (!image)
        return nullptr;
    // Destination rows step by the image pitch, which may be wider than row. Image row y takes GL
    // row height - 1 - y; for example, with height 600, row 0 comes from 599.
    auto* target = static_cast<unsigned char*>(image->lock());
    // OpenGL's rows run bottom-up.
    for (irr::u32 y = 0; y < size.Height; ++y)
        std::memcpy(target + y * image->getPitch(), pixels.data() + (size.Height - 1 - y) * row, row);
    image->unlock();
    return image;
}

EngineRef<irr::video::IImage> frameImage(irr::video::IVideoDriver* driver)
{
    if (driver->getDriverType() == irr::video::EDT_OPENGL)
        return readBackBuffer(driver);
    return adoptRef(driver->createScreenShot(irr::video::ECF_A8R8G8B8, irr::video::ERT_FRAME_BUFFER));
}

bool makeScreenshotDirectory(irr::io::IFileSystem* files)
{
    if (!files->existFile(kScreenshotDirectory))
    {
        // The result of mkdir is not checked; the second existFile below decides success.
        const irr::core::stringc path = files->getWorkingDirectory() + "/" + kScreenshotDirectory;
        ::mkdir(path.c_str(), 0755);
        Logger::getInstance().log(0, "Creating screenshot directory");
    }
    if (files->existFile(kScreenshotDirectory))
        return true;
    Logger::getInstance().log(1, "Screenshot directory doesnt exist");
    return false;
}
} // namespace

bool ScreenshotWriter::writeIfRequested(irr::IrrlichtDevice& device)
{
    if (!requested)
        return false;
    // Cleared before every failure path, so a failed attempt is not retried on the next frame.
    requested = false;
    irr::video::IVideoDriver* driver = device.getVideoDriver();
    const EngineRef<irr::video::IImage> image = frameImage(driver);
    if (!image || !makeScreenshotDirectory(device.getFileSystem()))
        return false;
    char name[64];
    // getRealTime is in milliseconds, so each name carries the time of the shot.
    std::snprintf(name, sizeof name, "screenshots/screenshot_%u.jpg",
                  static_cast<unsigned>(device.getTimer()->getRealTime()));
    if (!driver->writeImageToFile(image.get(), name))
    {
        Logger::getInstance().log(1, "Failed to take screenshot.");
        return false;
    }
    Logger::getInstance().log(0, "New screenshot taken");
    return true;
}
