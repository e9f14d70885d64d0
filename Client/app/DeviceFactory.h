#pragma once

#include "core/EngineRef.h"

#include <IrrlichtDevice.h>
#include <SIrrCreationParameters.h>

namespace irr
{
class IEventReceiver;
namespace io
{
class IrrIni;
}
namespace video
{
class IVideoModeList;
}
} // namespace irr

// A device as createDevice made it, with the frames per second the frame loop may draw at
// most on it: 0 when vertical sync paces it or was not asked for (see FramePacing.h).
struct CreatedDevice
{
    EngineRef<irr::IrrlichtDevice> device; // none when it could not be made
    double frameRateLimit = 0.0;
};

// Opens the game window from the "device" settings: corrects what the machine cannot
// honour and writes the corrections back. Only the device owner calls it.
CreatedDevice createDevice(irr::io::IrrIni* settings, irr::IEventReceiver* receiver);

// Fills the creation parameters from the settings (correcting and saving them), the
// desktop read from the given video modes (none: from X11).
irr::SIrrlichtCreationParameters readDeviceSettings(irr::io::IrrIni* settings, irr::IEventReceiver* receiver,
                                                    irr::video::IVideoModeList* desktopModes = nullptr);

// A null device, to read the desktop mode and the settings files before the window exists.
EngineRef<irr::IrrlichtDevice> createTemporaryDevice();
// Closes a device made by createTemporaryDevice and lets its last events run out.
void closeTemporaryDevice(EngineRef<irr::IrrlichtDevice> temporary);
