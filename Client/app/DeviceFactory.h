#pragma once

#include <SIrrCreationParameters.h>

namespace irr
{
class IEventReceiver;
namespace io
{
class IrrIni;
}
} // namespace irr

// Opens the game window from the "device" settings: corrects what the machine cannot
// honour, writes the corrections back, and stores the new device (or none) in gDevice.
void createDevice(irr::io::IrrIni* settings, irr::IEventReceiver* receiver);

// Fills the creation parameters from the settings (correcting and saving them) and closes
// the temporary device that supplied the desktop mode.
irr::SIrrlichtCreationParameters readDeviceSettings(irr::io::IrrIni* settings, irr::IEventReceiver* receiver);

// The null device the Client constructor and createDevice use to read the desktop mode.
void createTemporaryDevice();

// Frames per second the frame loop may draw at most with the device createDevice made
// last: 0 when vertical sync paces it or was not asked for (see FramePacing.h).
double deviceFrameRateLimit();
