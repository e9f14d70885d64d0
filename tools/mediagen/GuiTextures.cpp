/*
 * Registers the GUI pictures by passing the registry to the menu background, button, HUD and icon
 * parts in turn.
 */
#include "GuiTextures.h"

namespace mediagen
{

void registerGuiTextures(MediaRegistry& registry)
{
    registerMenuBackgrounds(registry);
    registerMenuButtons(registry);
    registerHudTextures(registry);
    registerIconTextures(registry);
}

} // namespace mediagen
