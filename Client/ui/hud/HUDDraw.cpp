// The HUD's own drawing around its children: minimap panel, FPS box, speed, kit icon and
// the chat tabs.
#include "ui/hud/HUD.h"

#include "ui/hud/HudGauges.h"
#include "ui/hud/MiniMap.h"
#include "world/Tank.h"
#include "world/World.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IVideoDriver.h>

void HUD::draw()
{
    // A disabled HUD draws nothing, children included, even while it is visible.
    if (!IsVisible || !IsEnabled)
        return;
    // The panel is drawn before the children so they draw over it, and it follows the minimap's
    // visibility.
    if (miniMap->isVisible())
        gauges->drawPanel();
    IGUIElement::draw();
    if (chat->getShowFps())
        drawFps();
    const Player* player = world ? world->getLocalPlayer() : nullptr;
    const Tank* tank = player ? player->getTank() : nullptr;
    // The readouts need the local player's tank and show only while the minimap does.
    if (tank && miniMap->isVisible())
        gauges->drawReadouts(*tank);
    chat->drawTab();
}

void HUD::drawFps()
{
    // The box is drawn even when no font is found; only the text is skipped.
    Environment->getVideoDriver()->draw2DRectangle(irr::video::SColor(0x64000000), irr::core::recti(0, 0, 90, 30));
    irr::gui::IGUIFont* font = Environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
    if (!font)
        return;
    const irr::core::stringw text =
        irr::core::stringw(L"FPS: ") + irr::core::stringw(Environment->getVideoDriver()->getFPS());
    font->draw(text, irr::core::recti(5, 0, 90, 30), irr::video::SColor(0xFFFFFF00), false, true);
}
