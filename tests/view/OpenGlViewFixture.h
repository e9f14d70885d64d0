#pragma once

#include "ViewFixture.h"

#include "support/OpenGlDeviceFixture.h"
#include "support/X11Display.h"

// The View on an OpenGL window of 1280x720 (the test runs inside its own Xvfb).
class OpenGlViewFixture : public ViewFixture
{
protected:
    irr::IrrlichtDevice* makeDevice() override { return createOpenGlDevice(screenSize); }
    // A few frames, so that the window is mapped and the last one is on screen.
    void frames(int count)
    {
        for (int i = 0; i < count && device->run(); ++i)
            view->render();
    }
    X11Display::Image screen(int frameCount = 5)
    {
        frames(frameCount);
        return display.captureScreen();
    }

    X11Display display;
};
