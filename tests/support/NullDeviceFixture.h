#pragma once

#include "support/DeviceFixture.h"

// A test fixture that owns an engine device with the null driver: file system, scene
// manager, GUI environment and mesh loaders, but no window.
class NullDeviceFixture : public DeviceFixture
{
protected:
    irr::IrrlichtDevice* openDevice() override;
};

// Creates a null device the caller must drop.
irr::IrrlichtDevice* createNullDevice();
