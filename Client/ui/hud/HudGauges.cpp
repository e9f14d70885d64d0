/*
 * Builds and feeds the local tank's gauges at fixed offsets from the lower-right corner given by
 * the constructor's width and height. The constructor makes the crosshair, the bars and the
 * direction gauge as children of the parent, and loads the panel and kit pictures. Each frame,
 * showFor sets which gauges show and feed writes health and reload percentages into the bars.
 * drawPanel and drawReadouts draw the panel picture, the speed and the kit icon straight through
 * the video driver. panelMeets tests a rectangle against the bars, the direction gauge and the
 * speed text, for the score table's layout.
 */
#include "ui/hud/HudGauges.h"

#include "core/EngineRef.h"
#include "platform/physics/RaycastVehicle.h"
#include "ui/UiClock.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/HudParts.h"
#include "ui/hud/ProgressBar.h"
#include "ui/hud/TankDirection.h"
#include "world/Tank.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <ISceneNode.h>
#include <ITexture.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cstdlib>

using irr::s32;
using irr::s64;
using irr::u32;

namespace
{
const irr::video::SColor kWhite(0xFFFFFFFF);

// Clamping in s64 before narrowing means a negative value becomes 0 rather than wrapping to a huge
// u32.
u32 clampPercent(s64 percent)
{
    return static_cast<u32>(std::clamp<s64>(percent, 0, 100));
}

// A reload time of 0 (or less) reloads at once: the gauge is full.
u32 reloadPercent(const Weapon& weapon)
{
    if (weapon.getReloadTime() <= 0)
        return 100;
    // Reload time 200 with countdown 50 gives 100 - 50 * 100 / 200 = 75; countdown 300 gives -50,
    // clamped to 0. The product is taken in s64 so countdown * 100 does not overflow.
    return clampPercent(100 - static_cast<s64>(weapon.getReloadCountdown()) * 100 / weapon.getReloadTime());
}

// The fill's brightness for a percentage: 0 to 255.
irr::u32 brightness(u32 percent)
{
    // 100% gives 255, and 50% gives 127.5, truncated to 127.
    return static_cast<u32>(static_cast<irr::f32>(percent) * 2.55f) & 0xFF;
}

void setBarValue(ProgressBar& bar, u32 percent)
{
    // The bar is written only when its value differs.
    if (bar.getValue() != percent)
        bar.setValue(percent);
}
} // namespace

HudGauges::HudGauges(irr::gui::IGUIEnvironment* environmentIn, irr::gui::IGUIElement* parentIn, s32 width, s32 height)
    : environment(environmentIn), parent(parentIn)
{
    addCrosshair();
    addPanel(width, height);
    addBars(width, height);
    addTankDirection(width, height);
    // The slots follow kitIcon's switch: 0 night vision, 1 radar jammer, 2 land mines ready, 3
    // land mines cooling down.
    kitTextures[0] = hudparts::texture(environment, "./media/textures/hud/kit_nightvision.png");
    kitTextures[1] = hudparts::texture(environment, "./media/textures/hud/kit_radarjammer.png");
    kitTextures[2] = hudparts::texture(environment, "./media/textures/hud/kit_landmines.png");
    kitTextures[3] = hudparts::texture(environment, "./media/textures/hud/kit_landmines_inactive.png");
}

void HudGauges::addCrosshair()
{
    crosshair = keptByParent(new Crosshair(environment, parent));
    crosshair->setTexture(hudparts::texture(environment, "media/textures/hud/crosshair.png"));
    crosshair->setHitSideTexture(hudparts::texture(environment, "media/textures/hud/crosshair_hitside.png"));
    crosshair->setHitConfirmTexture(hudparts::texture(environment, "media/textures/hud/crosshair_Damage.png"));
    // The crosshair's size is 30, set after its three pictures.
    crosshair->setSize(30);
}

// The layout needs the panel's size; without the picture there is no panel.
void HudGauges::addPanel(s32 width, s32 height)
{
    panelBackground = hudparts::texture(environment, "./media/textures/hud/bg.png");
    if (!panelBackground)
        return;
    const irr::core::dimension2du size = panelBackground->getOriginalSize();
    // The panel is anchored to the lower-right corner. For example, a 400 x 180 picture on 1024 x
    // 768 gives (624, 588) to (1024, 768).
    panelBackgroundRect =
        irr::core::recti(width - static_cast<s32>(size.Width), height - static_cast<s32>(size.Height), width, height);
}

void HudGauges::addBars(s32 width, s32 height)
{
    healthBar = keptByParent(new ProgressBar(environment, parent));
    // A 116 x 22 bar whose right edge is 210 pixels from the right and whose bottom is 8 pixels
    // above the screen's bottom.
    healthBar->setRelativePosition(irr::core::recti(width - 326, height - 30, width - 210, height - 8));
    healthBar->setFillTexture(hudparts::texture(environment, "media/textures/hud/health.png"));
    healthBar->setBackgroundTexture(hudparts::texture(environment, "media/textures/hud/health_bg.png"));
    healthBar->setTextColor(irr::video::SColor(0xFFFFFFFF));

    const irr::video::SColor reloadColours[2] = {irr::video::SColor(0xFF64FF64), irr::video::SColor(0xFFFFFF64)};
    ProgressBar** reloadBars[2] = {&primaryReloadBar, &secondaryReloadBar};
    for (int i = 0; i < 2; ++i)
    {
        ProgressBar* bar = keptByParent(new ProgressBar(environment, parent));
        // Two vertical bars 20 wide and 100 tall, from height - 140 to height - 40: primary at
        // width - 260, secondary 30 pixels to its right at width - 230.
        const s32 left = width - 260 + i * 30;
        bar->setRelativePosition(irr::core::recti(left, height - 140, left + 20, height - 40));
        bar->setVertical(true);
        bar->setBackgroundColor(irr::video::SColor(0x28FFFFFF));
        bar->setFillColor(reloadColours[i]);
        bar->setShowText(false);
        *reloadBars[i] = bar;
    }
}

void HudGauges::addTankDirection(s32 width, s32 height)
{
    tankDirection = keptByParent(new TankDirection(environment, parent));
    tankDirection->setPlatformTexture(hudparts::texture(environment, "media/textures/hud/tank_top_platform.png"));
    tankDirection->setBarrelTexture(hudparts::texture(environment, "media/textures/hud/tank_top_barrel.png"));
    // fitToTexture runs both before and after the 60 x 60 fit rectangle is set; only the final
    // rectangle's size is kept below.
    tankDirection->fitToTexture();
    tankDirection->setFitRect(irr::core::recti(0, 0, 60, 60));
    tankDirection->fitToTexture();
    const irr::core::recti fitted = tankDirection->getRelativePosition();
    // Keeps the fitted size and moves its corner to (width - 330, height - 115).
    tankDirection->setRelativePosition(
        irr::core::recti(irr::core::position2di(width - 330, height - 115),
                         irr::core::dimension2di(fitted.getWidth(), fitted.getHeight())));
}

void HudGauges::setVisible(bool visible)
{
    // The panel picture, the speed and the kit icon are drawn each frame, not elements, so they
    // are not in this list.
    for (irr::gui::IGUIElement* element :
         {static_cast<irr::gui::IGUIElement*>(crosshair), static_cast<irr::gui::IGUIElement*>(healthBar),
          static_cast<irr::gui::IGUIElement*>(primaryReloadBar),
          static_cast<irr::gui::IGUIElement*>(secondaryReloadBar), static_cast<irr::gui::IGUIElement*>(tankDirection)})
        element->setVisible(visible);
}

// The speed is written in the 25 pixels above the health bar.
bool HudGauges::panelMeets(const irr::core::recti& area) const
{
    irr::core::recti healthAndSpeed = healthBar->getRelativePosition();
    // height - 30 - 25 = height - 55, the top of the speed text's rectangle in drawSpeed.
    healthAndSpeed.UpperLeftCorner.Y -= 25;
    if (healthAndSpeed.isRectCollided(area))
        return true;
    for (const irr::gui::IGUIElement* element : {static_cast<const irr::gui::IGUIElement*>(primaryReloadBar),
                                                 static_cast<const irr::gui::IGUIElement*>(secondaryReloadBar),
                                                 static_cast<const irr::gui::IGUIElement*>(tankDirection)})
        if (element->getRelativePosition().isRectCollided(area))
            return true;
    return false;
}

void HudGauges::showFor(const Tank& tank, bool withCrosshair)
{
    crosshair->setVisible(withCrosshair);
    healthBar->setVisible(true);
    primaryReloadBar->setVisible(true);
    // feed also skips the secondary bar for a tank without a secondary weapon.
    secondaryReloadBar->setVisible(tank.getSecondaryWeapon() != nullptr);
    tankDirection->setVisible(true);
    feed(tank);
    if (const irr::scene::ISceneNode* turret = tank.getTurret()->getNode())
        tankDirection->setBarrelRotation(360.0 - turret->getRotation().Y);
}

// Values are kept within 0..100 (a countdown longer than the reload time would give less
// than 0) and set only when they changed, so an idle bar is not redrawn.
void HudGauges::feed(const Tank& tank)
{
    setBarValue(*healthBar, clampPercent(tank.getArmor()->getHealthPercent()));

    const u32 primary = reloadPercent(*tank.getPrimaryWeapon());
    setBarValue(*primaryReloadBar, primary);
    // Only green varies: black at 0%, full green (255) at 100%.
    primaryReloadBar->setFillColor(irr::video::SColor(0xFF, 0, brightness(primary), 0));

    const Weapon* secondary = tank.getSecondaryWeapon();
    if (!secondary)
        return;
    u32 value = 0;
    irr::video::SColor fill;
    // While reloading the bar shows reload progress in yellow, with red and green equal; otherwise
    // it shows the clip's fill in green. Ammunition 3 of a clip of 5 gives 60%, brightness 153.
    if (secondary->getReloadCountdown() > 0)
    {
        value = reloadPercent(*secondary);
        fill.set(0xFF, brightness(value), brightness(value), 0);
    }
    else
    {
        // An empty clip size holds nothing: the gauge stays empty.
        if (secondary->getClipSize() > 0)
            value = clampPercent(static_cast<s64>(secondary->getAmmunition()) * 100 / secondary->getClipSize());
        fill.set(0xFF, 0, brightness(value), 0);
    }
    setBarValue(*secondaryReloadBar, value);
    secondaryReloadBar->setFillColor(fill);
}

irr::video::ITexture* HudGauges::kitIcon(const Tank& tank, u32 nowSec) const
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
        // The same land mine kit shows the inactive picture until isReady says it is ready at
        // nowSec.
        return kit->isReady(nowSec) ? kitTextures[2] : kitTextures[3];
    default:
        return nullptr;
    }
}

void HudGauges::drawPanel()
{
    if (!panelBackground)
        return;
    const irr::video::SColor corners[4] = {kWhite, kWhite, kWhite, kWhite};
    // Four white corner colours draw the picture untinted; the final true uses its alpha channel.
    environment->getVideoDriver()->draw2DImage(panelBackground, panelBackgroundRect,
                                               hudparts::wholeImage(panelBackground), nullptr, corners, true);
}

void HudGauges::drawReadouts(const Tank& tank)
{
    drawSpeed(tank);
    drawKitIcon(tank);
}

// A tank without a body (its physics world went) stands still.
void HudGauges::drawSpeed(const Tank& tank)
{
    irr::gui::IGUIFont* font = environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
    if (!font)
        return;
    const physics::RaycastVehicle* vehicle = tank.getVehicle();
    // Reversing shows as a positive speed; fractions of a km/h are dropped.
    const s32 speed = vehicle ? std::abs(static_cast<s32>(vehicle->getCurrentSpeedKmHour())) : 0;
    const irr::core::dimension2du screen = environment->getVideoDriver()->getScreenSize();
    const s32 w = static_cast<s32>(screen.Width);
    const s32 h = static_cast<s32>(screen.Height);
    // The number sits left-aligned and vertically centred in a 27 x 20 box, with "Km/h" right
    // after it at w - 299.
    font->draw(irr::core::stringw(speed), irr::core::recti(w - 326, h - 55, w - 299, h - 35), kWhite, false, true);
    font->draw(L"Km/h", irr::core::recti(w - 299, h - 55, w - 265, h - 35), irr::video::SColor(0xFFC8C8C8), false,
               true);
}

// Beside the health bar, with the cooldown's seconds over it while the kit is not ready.
void HudGauges::drawKitIcon(const Tank& tank)
{
    const u32 now = uiClockSeconds();
    irr::video::ITexture* icon = kitIcon(tank, now);
    if (!icon)
        return;
    const irr::core::recti& bar = healthBar->getRelativePosition();
    // The icon starts 5 pixels right of the health bar, with its top 7 pixels above the bar's top.
    const irr::core::position2di corner(bar.LowerRightCorner.X + 5, bar.UpperLeftCorner.Y - 7);
    environment->getVideoDriver()->draw2DImage(icon, corner, hudparts::wholeImage(icon), nullptr, kWhite, true);
    const Kit* kit = tank.getKit();
    irr::gui::IGUIFont* font = environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
    // kit is not null here, because kitIcon returned a picture only for a kit.
    if (kit->isReady(now) || !font)
        return;
    const irr::core::dimension2du size = icon->getOriginalSize();
    // The seconds left are centred both ways over the icon's own size.
    font->draw(
        irr::core::stringw(kit->getCooldownRemaining(now)),
        irr::core::recti(corner, irr::core::dimension2di(static_cast<s32>(size.Width), static_cast<s32>(size.Height))),
        kWhite, true, true);
}
