#pragma once

#include "core/DesktopMode.h"
#include "core/EngineRef.h"
#include "core/IrrIni.h"

// The built-in default settings document, generated from the settings schema: sections
// device, video, audio, controls, tank and authentication, each key in file order. The
// resolution and colour depth default to the desktop's.
EngineRef<irr::io::IrrIni> createDefaultSettingsDocument(const DesktopMode& desktop);
