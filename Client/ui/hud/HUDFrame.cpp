// The HUD's post-render pass: what shows in the next frame, and the gauges' values.
#include "ui/hud/HUD.h"

#include "ui/Line.h"
#include "ui/UiClock.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/GameStats.h"
#include "ui/hud/MiniMap.h"
#include "ui/hud/ProgressBar.h"
#include "ui/hud/TankDirection.h"
#include "ui/widgets/TextArea.h"
#include "world/Tank.h"
#include "world/World.h"

#include <ISceneNode.h>

#include <algorithm>
#include <string>

using irr::s32;
using irr::s64;
using irr::u32;

namespace
{
u32 clampPercent(s64 percent) { return static_cast<u32>(std::clamp<s64>(percent, 0, 100)); }

// A reload time of 0 (or less) reloads at once: the gauge is full.
u32 reloadPercent(const Weapon& weapon)
{
    if (weapon.getReloadTime() <= 0)
        return 100;
    return clampPercent(100 - static_cast<s64>(weapon.getReloadCountdown()) * 100 / weapon.getReloadTime());
}

// The fill's brightness for a percentage: 0 to 255.
irr::u32 brightness(u32 percent) { return static_cast<u32>(static_cast<irr::f32>(percent) * 2.55f) & 0xFF; }

void setBarValue(ProgressBar& bar, u32 percent)
{
    if (bar.getValue() != percent)
        bar.setValue(percent);
}
} // namespace

void HUD::OnPostRender(u32 timeMs)
{
    crosshair->setVisible(false);
    captionArea->setVisible(false);
    const u32 now = uiClockSeconds();
    showGameStart(now);
    const Player* player = world ? world->getLocalPlayer() : nullptr;
    const Tank* tank = player ? player->getTank() : nullptr;
    if (tank && tank->getArmor()->getHitPoints() > 0)
        showLivingTank(*player, *tank);
    else if (tank)
        showDeadTank(*player, now);
    else
        showNoTank();
    if (gameStats->isVisible())
    {
        centerArea->setVisible(false);
        powerUpArea->setVisible(false);
    }
    // The children's passes (the crosshair's indicator clocks) run only while shown.
    IGUIElement::OnPostRender(timeMs);
}

// The match timer's first three seconds; computed on unsigned seconds like the timer.
void HUD::showGameStart(u32 nowSec)
{
    const Map* map = world ? world->getMap() : nullptr;
    if (map && map->isTimerRunning() &&
        static_cast<u32>(map->getMatchTimeAtTimerStart()) + nowSec - map->getTimerStart() <= 3)
        setCentreText(L"GAME STARTING!");
    else
        centerArea->setVisible(false);
}

void HUD::showLivingTank(const Player& player, const Tank& tank)
{
    crosshair->setVisible(!centerArea->isVisible());
    healthBar->setVisible(true);
    primaryReloadBar->setVisible(true);
    miniMap->setVisible(true);
    secondaryReloadBar->setVisible(tank.getSecondaryWeapon() != nullptr);
    tankDirection->setVisible(true);
    powerUpArea->setVisible(player.getStats()->getKillsSince(player.getPowerUpTime()) >= 3);
    feedBars(tank);
    if (const irr::scene::ISceneNode* turret = tank.getTurret()->getNode())
        tankDirection->setBarrelRotation(360.0 - turret->getRotation().Y);
}

// Values are kept within 0..100 (a countdown longer than the reload time would give less
// than 0) and set only when they changed, so an idle bar is not redrawn.
void HUD::feedBars(const Tank& tank)
{
    setBarValue(*healthBar, clampPercent(tank.getArmor()->getHealthPercent()));

    const u32 primary = reloadPercent(*tank.getPrimaryWeapon());
    setBarValue(*primaryReloadBar, primary);
    primaryReloadBar->setFillColor(irr::video::SColor(0xFF, 0, brightness(primary), 0));

    const Weapon* secondary = tank.getSecondaryWeapon();
    if (!secondary)
        return;
    u32 value = 0;
    irr::video::SColor fill;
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

// The countdown is signed and goes on below 0 until the server respawns the tank.
void HUD::showDeadTank(const Player& player, u32 nowSec)
{
    hideTankGauges();
    if (centerArea->isVisible())
        return;
    const s64 left = static_cast<s64>(world->getGame()->getRespawnDelay()) + static_cast<s64>(player.getDeathTime()) -
                     static_cast<s64>(nowSec);
    irr::core::stringw text(L"Respawn in: ");
    text += irr::core::stringw(std::to_string(left).c_str());
    setCentreText(text.c_str());
}

void HUD::showNoTank()
{
    hideTankGauges();
    centerArea->setVisible(false);
    if (world && world->isActive())
        setCentreText(L"PRESS - ENTER - TO JOIN");
}

void HUD::hideTankGauges()
{
    for (irr::gui::IGUIElement* element :
         {static_cast<irr::gui::IGUIElement*>(crosshair), static_cast<irr::gui::IGUIElement*>(healthBar),
          static_cast<irr::gui::IGUIElement*>(primaryReloadBar),
          static_cast<irr::gui::IGUIElement*>(secondaryReloadBar),
          static_cast<irr::gui::IGUIElement*>(tankDirection), static_cast<irr::gui::IGUIElement*>(powerUpArea),
          static_cast<irr::gui::IGUIElement*>(miniMap)})
        element->setVisible(false);
}

void HUD::setCentreText(const wchar_t* text)
{
    centerArea->clear();
    auto line = std::make_unique<Line>(0);
    line->addText(text, irr::video::SColor(0xFFFFFFFF));
    centerArea->addLine(std::move(line));
    centerArea->setVisible(true);
}
