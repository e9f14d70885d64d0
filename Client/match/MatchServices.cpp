/*
 * Reads the match's settings and reaches the engine's scene through the World's device.
 */
#include "match/MatchServices.h"

#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "world/World.h"

#include <IrrlichtDevice.h>

void MatchServices::readMatchSettings()
{
    ScopedSettings settings;
    // Settings that cannot be opened leave anti-aliasing off.
    antialiasOn = settings && getValueAsBool(*settings, Setting::kAntialias);
}

irr::scene::ISceneManager* MatchServices::sceneManager() const
{
    irr::IrrlichtDevice* device = gameWorld ? gameWorld->getDevice() : nullptr;
    return device ? device->getSceneManager() : nullptr;
}
