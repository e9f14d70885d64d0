#pragma once

#include "MediaRegistry.h"

namespace mediagen
{

// The parts of registerGuiTextures, one per picture family.
void registerMenuBackgrounds(MediaRegistry& registry); // full-screen pictures, title, badges, cursor
void registerMenuButtons(MediaRegistry& registry); // image buttons and camouflage swatches
void registerHudTextures(MediaRegistry& registry); // crosshairs, panel, bars, tabs, kits, minimap
void registerIconTextures(MediaRegistry& registry); // kill-feed and damage icons

} // namespace mediagen
