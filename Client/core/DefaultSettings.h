#pragma once

#include "core/DesktopMode.h"

namespace irr
{
namespace io
{
class IrrIni;
}
} // namespace irr

// The built-in default settings document (one reference for the caller), generated from the
// settings schema: sections device, video, audio, controls, tank and authentication, each key
// in file order. The resolution and colour depth default to the desktop's.
irr::io::IrrIni* createDefaultSettingsDocument(const DesktopMode& desktop);
