// The HUD's own drawing around its children: minimap panel, FPS box, speed, kit icon and
// the chat tabs.
#include "ui/hud/HUD.h"

#include "platform/physics/RaycastVehicle.h"
#include "ui/UiClock.h"
#include "ui/hud/MiniMap.h"
#include "ui/hud/ProgressBar.h"
#include "ui/widgets/TextArea.h"
#include "world/Tank.h"
#include "world/World.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <ITexture.h>
#include <IVideoDriver.h>

#include <cmath>
#include <cstdlib>

using irr::s32;
using irr::u32;

namespace
{
const irr::video::SColor kWhite(0xFFFFFFFF);

irr::core::recti wholeImage(const irr::video::ITexture* texture)
{
    const irr::core::dimension2du size = texture->getOriginalSize();
    return irr::core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height));
}
} // namespace

void HUD::draw()
{
    if (!IsVisible || !IsEnabled)
        return;
    irr::video::IVideoDriver* driver = Environment->getVideoDriver();
    if (miniMap->isVisible() && panelBackground)
    {
        const irr::video::SColor corners[4] = {kWhite, kWhite, kWhite, kWhite};
        driver->draw2DImage(panelBackground, panelBackgroundRect, wholeImage(panelBackground), nullptr, corners, true);
    }
    IGUIElement::draw();
    if (showFps)
        drawFps();
    const Player* player = world ? world->getLocalPlayer() : nullptr;
    const Tank* tank = player ? player->getTank() : nullptr;
    if (tank && miniMap->isVisible())
    {
        drawSpeed(*tank);
        drawKitIcon(*tank);
    }
    drawTab();
}

void HUD::drawFps()
{
    Environment->getVideoDriver()->draw2DRectangle(irr::video::SColor(0x64000000), irr::core::recti(0, 0, 90, 30));
    irr::gui::IGUIFont* font = Environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
    if (!font)
        return;
    const irr::core::stringw text = irr::core::stringw(L"FPS: ") + irr::core::stringw(Environment->getVideoDriver()->getFPS());
    font->draw(text, irr::core::recti(5, 0, 90, 30), irr::video::SColor(0xFFFFFF00), false, true);
}

// A tank without a body (its physics world went) stands still.
void HUD::drawSpeed(const Tank& tank)
{
    irr::gui::IGUIFont* font = Environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
    if (!font)
        return;
    const physics::RaycastVehicle* vehicle = tank.getVehicle();
    const s32 speed = vehicle ? std::abs(static_cast<s32>(vehicle->getCurrentSpeedKmHour())) : 0;
    const irr::core::dimension2du screen = Environment->getVideoDriver()->getScreenSize();
    const s32 w = static_cast<s32>(screen.Width);
    const s32 h = static_cast<s32>(screen.Height);
    font->draw(irr::core::stringw(speed), irr::core::recti(w - 326, h - 55, w - 299, h - 35), kWhite, false, true);
    font->draw(L"Km/h", irr::core::recti(w - 299, h - 55, w - 265, h - 35), irr::video::SColor(0xFFC8C8C8), false,
               true);
}

irr::video::ITexture* HUD::kitIcon(const Tank& tank, u32 nowSec) const
{
    const Kit* kit = tank.getKit();
    if (!kit)
        return nullptr;
    switch (kit->getType())
    {
    case Kit::NIGHT_VISION:
        return kitTextures[0];
    case Kit::RADAR_JAMMER:
        return kitTextures[1];
    case Kit::LAND_MINES:
        return kit->isReady(nowSec) ? kitTextures[2] : kitTextures[3];
    default:
        return nullptr;
    }
}

// Beside the health bar, with the cooldown's seconds over it while the kit is not ready.
void HUD::drawKitIcon(const Tank& tank)
{
    const u32 now = uiClockSeconds();
    irr::video::ITexture* icon = kitIcon(tank, now);
    if (!icon)
        return;
    const irr::core::recti& bar = healthBar->getRelativePosition();
    const irr::core::position2di corner(bar.LowerRightCorner.X + 5, bar.UpperLeftCorner.Y - 7);
    Environment->getVideoDriver()->draw2DImage(icon, corner, wholeImage(icon), nullptr, kWhite, true);
    const Kit* kit = tank.getKit();
    irr::gui::IGUIFont* font = Environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
    if (kit->isReady(now) || !font)
        return;
    const irr::core::dimension2du size = icon->getOriginalSize();
    font->draw(irr::core::stringw(kit->getCooldownRemaining(now)),
               irr::core::recti(corner, irr::core::dimension2di(static_cast<s32>(size.Width), static_cast<s32>(size.Height))),
               kWhite, true, true);
}

// The tab picture stands on the chat area's upper-left corner (a pixel further left on
// OpenGL, where the area's border otherwise shows beside it).
void HUD::drawTab()
{
    irr::video::ITexture* tab = tabState == kTabDamage            ? damageTabTexture
                                : tabState == kTabChatHighlighted ? chatHighlightTabTexture
                                                                  : chatTabTexture;
    if (!tab)
        return;
    irr::video::IVideoDriver* driver = Environment->getVideoDriver();
    const irr::core::position2di areaCorner = chatArea->getRelativePosition().UpperLeftCorner;
    const s32 shift = driver->getDriverType() == irr::video::EDT_OPENGL ? 1 : 0;
    const irr::core::position2di corner(areaCorner.X - shift,
                                        areaCorner.Y - static_cast<s32>(tab->getOriginalSize().Height));
    driver->draw2DImage(tab, corner, wholeImage(tab), nullptr, kWhite, true);
}
