#pragma once

#include "support/DeviceFixture.h"

// A test fixture that owns an engine device on an OpenGL window of the size it is given (the
// test runs inside its own Xvfb). For what the null driver cannot show: transforms, render
// targets, shaders, pixels on the screen.
class OpenGlDeviceFixture : public DeviceFixture
{
protected:
    explicit OpenGlDeviceFixture(irr::core::dimension2du windowSize) : windowSize(windowSize) {}
    irr::IrrlichtDevice* openDevice() override;

    const irr::core::dimension2du windowSize;
};

// Creates an OpenGL device the caller must drop; null when no window can be opened.
irr::IrrlichtDevice* createOpenGlDevice(irr::core::dimension2du windowSize, irr::IEventReceiver* receiver = nullptr);
