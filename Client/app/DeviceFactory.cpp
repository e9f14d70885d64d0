#include "app/DeviceFactory.h"

#include "app/FramePacing.h"
#include "core/DesktopMode.h"
#include "core/DisplayConnection.h"
#include "core/IrrIni.h"
#include "core/Logger.h"
#include "core/SettingsSchema.h"
#include "scene/CheckedImageLoader.h"
#include "world/CheckedMeshLoader.h"

#include <irrlicht.h>

#include <X11/Xlib.h>

namespace
{
// Only OpenGL exists here. A stored Direct3D driver is created as OpenGL, and its text is
// left as it is so the settings file stays the one the player knows.
irr::video::E_DRIVER_TYPE driverToCreate(irr::video::E_DRIVER_TYPE stored)
{
    if (stored == irr::video::EDT_DIRECT3D9 || stored == irr::video::EDT_DIRECT3D8)
        return irr::video::EDT_OPENGL;
    return stored;
}

irr::video::E_DRIVER_TYPE readDriver(irr::io::IrrIni* settings)
{
    irr::video::E_DRIVER_TYPE stored = getValueAsDriverType(*settings, Setting::kDriver);
    bool accepted =
        stored == irr::video::EDT_DIRECT3D9 || stored == irr::video::EDT_OPENGL || stored == irr::video::EDT_DIRECT3D8;
    if (accepted)
        return stored;
    setValue(*settings, Setting::kDriver, settingDefinition(Setting::kDriver).text);
    return irr::video::EDT_DIRECT3D9;
}

void correctWindowSize(irr::io::IrrIni* settings, irr::SIrrlichtCreationParameters& parameters,
                       const DesktopMode& desktop)
{
    irr::s32 height = getValueAsInt(*settings, Setting::kResolutionHeight);
    irr::s32 width = getValueAsInt(*settings, Setting::kResolutionWidth);
    irr::core::dimension2du desktopSize(desktop.width, desktop.height);
    parameters.WindowSize.set(static_cast<irr::u32>(width), static_cast<irr::u32>(height));

    if (width <= 0 || static_cast<irr::u32>(width) > desktop.width)
    {
        parameters.WindowSize = desktopSize;
        parameters.Fullscreen = true;
        setValueAsUInt(*settings, Setting::kResolutionWidth, desktop.width);
        setValue(*settings, Setting::kFullscreen, "true");
    }
    // Compared with the window's height as it now stands: after a width correction it is
    // already the desktop's, and the stored height keeps its value.
    if (parameters.WindowSize.Height == 0 || parameters.WindowSize.Height > desktop.height)
    {
        parameters.WindowSize = desktopSize;
        parameters.Fullscreen = true;
        setValueAsUInt(*settings, Setting::kResolutionHeight, desktop.height);
        setValue(*settings, Setting::kFullscreen, "true");
    }
}

// Xlib's default error handler ends the process. Some GL stacks answer an optional
// request with an error (Mesa's software path under Xvfb refuses the swap-interval request
// that vertical sync makes): the game logs it and goes on without that feature.
int logXError(Display* display, XErrorEvent* error)
{
    char description[256];
    XGetErrorText(display, error->error_code, description, sizeof(description));
    Logger::getInstance().logf(1, "X error ignored: %s (request %d.%d)", description,
                               static_cast<int>(error->request_code), static_cast<int>(error->minor_code));
    return 0;
}

// Where vertical sync was asked for and the driver did not set it, the frame loop limits
// itself to the display's refresh rate rather than drawing as fast as it can.
double limitFramesWithoutVsync(bool vsyncAsked, irr::IrrlichtDevice* device)
{
    if (!vsyncAsked)
        return 0.0;
    const double limit = chooseFrameRateLimit(vsyncAsked, swapIntervalSet(), displayRefreshRate(device));
    if (limit > 0.0)
        Logger::getInstance().logf(1, "Vertical sync could not be set: at most %d frames per second",
                                   static_cast<int>(limit + 0.5));
    return limit;
}
} // namespace

EngineRef<irr::IrrlichtDevice> createTemporaryDevice()
{
    XSetErrorHandler(&logXError);
    return adoptRef(
        irr::createDevice(irr::video::EDT_NULL, irr::core::dimension2du(640, 480), 16, false, false, false, nullptr));
}

void closeTemporaryDevice(EngineRef<irr::IrrlichtDevice> temporary)
{
    if (!temporary)
        return;
    temporary->closeDevice();
    temporary->run();
}

irr::SIrrlichtCreationParameters readDeviceSettings(irr::io::IrrIni* settings, irr::IEventReceiver* receiver,
                                                    irr::video::IVideoModeList* desktopModes)
{
    irr::SIrrlichtCreationParameters parameters;
    DesktopMode desktop = queryDesktopMode(desktopModes);

    parameters.DriverType = driverToCreate(readDriver(settings));
    parameters.Fullscreen = getValueAsBool(*settings, Setting::kFullscreen);
    correctWindowSize(settings, parameters, desktop);

    parameters.Bits = static_cast<irr::u8>(getValueAsInt(*settings, Setting::kBits));
    if (parameters.Bits == 0)
    {
        parameters.Bits = static_cast<irr::u8>(desktop.depth);
        setValueAsUInt(*settings, Setting::kBits, desktop.depth);
    }
    parameters.Stencilbuffer = getValueAsBool(*settings, Setting::kStencil);
    parameters.AntiAlias = static_cast<irr::u8>(getValueAsUInt(*settings, Setting::kAntialias));
    parameters.Vsync = getValueAsBool(*settings, Setting::kVsync);
    parameters.EventReceiver = receiver;
    parameters.LoggingLevel = irr::ELL_ERROR;

    settings->save();
    return parameters;
}

CreatedDevice createDevice(irr::io::IrrIni* settings, irr::IEventReceiver* receiver)
{
    // Held until the new window has its own connection: the desktop query and the closing
    // of the temporary device must not let the server reset under the window's creation.
    DisplayConnection held;
    EngineRef<irr::IrrlichtDevice> temporary = createTemporaryDevice();
    irr::SIrrlichtCreationParameters parameters =
        readDeviceSettings(settings, receiver, temporary ? temporary->getVideoModeList() : nullptr);
    closeTemporaryDevice(std::move(temporary));
    CreatedDevice created;
    created.device = adoptRef(irr::createDeviceEx(parameters));
    if (!created.device)
        return created;
    created.frameRateLimit = limitFramesWithoutVsync(parameters.Vsync, created.device.get());
    created.device->setResizable(false);
    created.device->setWindowCaption(L"Brakmor");
    irr::video::IVideoDriver* driver = created.device->getVideoDriver();
    driver->setTextureCreationFlag(irr::video::ETCF_ALWAYS_32_BIT, true);
    driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, true);
    // Before the first image or mesh is read: the menus' media pass the same gates as a map.
    CheckedImageLoader::installOn(driver);
    CheckedMeshLoader::installOn(created.device->getSceneManager());
    return created;
}
