// The yardstick for the game's start-up: the engine alone opens its OpenGL window as the
// game does on a fresh start (the desktop's size, full screen, vertical sync), draws one
// frame and says, as the game's log does at its first menu frame, how long after launch
// that was and the peak resident set. Timed from outside with the game's own run beside it
// (bench/app/startup_to_menu.sh).
#include "core/DesktopMode.h"
#include "core/ProcessFigures.h"

#include <irrlicht.h>

#include <X11/Xlib.h>

#include <cstdio>

namespace
{
// Mesa's software path under Xvfb refuses the swap-interval request that vertical sync
// makes; the game goes on without it, and so does this window.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main()
{
    XSetErrorHandler(&ignoreXError);
    // Asked as the game asks: the engine's own query finds no size under Xvfb.
    const DesktopMode desktop = queryDesktopMode();
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_OPENGL;
    parameters.WindowSize = irr::core::dimension2du(desktop.width, desktop.height);
    parameters.Bits = static_cast<irr::u8>(desktop.depth);
    parameters.Fullscreen = true;
    parameters.Vsync = true;
    parameters.LoggingLevel = irr::ELL_ERROR;
    irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
    if (!device)
        return 1;
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    device->run();
    driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    driver->endScene();
    std::printf("First frame drawn %s\n", processfigures::describe().c_str());
    device->drop();
    return 0;
}
