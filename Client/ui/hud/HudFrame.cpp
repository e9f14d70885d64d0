#include "ui/hud/HudFrame.h"

#include "ui/UiClock.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/GameStats.h"
#include "ui/hud/HudChat.h"
#include "ui/hud/HudGauges.h"
#include "ui/hud/HudNotices.h"
#include "ui/hud/MiniMap.h"
#include "ui/widgets/TextArea.h"
#include "world/Tank.h"
#include "world/World.h"

#include <string>

using irr::s64;
using irr::u32;

HudFrame::HudFrame(World* worldIn, HudGauges& gaugesIn, HudNotices& noticesIn, HudChat& chatIn, GameStats& gameStatsIn,
                   MiniMap& miniMapIn)
    : world(worldIn), gauges(gaugesIn), notices(noticesIn), chat(chatIn), gameStats(gameStatsIn), miniMap(miniMapIn)
{
}

void HudFrame::decide()
{
    gauges.getCrosshair()->setVisible(false);
    notices.getCaptionTextArea()->setVisible(false);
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
    if (gameStats.isVisible())
    {
        notices.getCenterTextArea()->setVisible(false);
        notices.getPowerUpTextArea()->setVisible(false);
    }
    giveWayToScoreTable();
}

// With the small chat area the score table stands clear of the lower corners from 1024 x 768
// up; where it would cover one (shorter screens, the large chat area) what it covers gives
// way while it shows, so neither is read through the other.
void HudFrame::giveWayToScoreTable()
{
    const irr::core::recti table = gameStats.getRelativePosition();
    const bool shown = gameStats.isVisible();
    chat.setCovered(shown && table.isRectCollided(chat.cornerRect()));
    if (shown && (gauges.panelMeets(table) || miniMap.getRelativePosition().isRectCollided(table)))
        hideTankGauges();
}

// The match timer's first three seconds; computed on unsigned seconds like the timer.
void HudFrame::showGameStart(u32 nowSec)
{
    const Map* map = world ? world->getMap() : nullptr;
    if (map && map->isTimerRunning() &&
        static_cast<u32>(map->getMatchTimeAtTimerStart()) + nowSec - map->getTimerStart() <= 3)
        notices.setCentreText(L"GAME STARTING!");
    else
        notices.getCenterTextArea()->setVisible(false);
}

void HudFrame::showLivingTank(const Player& player, const Tank& tank)
{
    gauges.showFor(tank, !notices.getCenterTextArea()->isVisible());
    miniMap.setVisible(true);
    notices.getPowerUpTextArea()->setVisible(player.getStats()->getKillsSince(player.getPowerUpTime()) >= 3);
}

// The countdown is signed and goes on below 0 until the server respawns the tank.
void HudFrame::showDeadTank(const Player& player, u32 nowSec)
{
    hideTankGauges();
    if (notices.getCenterTextArea()->isVisible())
        return;
    const s64 left = static_cast<s64>(world->getGame()->getRespawnDelay()) + static_cast<s64>(player.getDeathTime()) -
                     static_cast<s64>(nowSec);
    irr::core::stringw text(L"Respawn in: ");
    text += irr::core::stringw(std::to_string(left).c_str());
    notices.setCentreText(text.c_str());
}

void HudFrame::showNoTank()
{
    hideTankGauges();
    notices.getCenterTextArea()->setVisible(false);
    if (world && world->isActive())
        notices.setCentreText(L"PRESS - ENTER - TO JOIN");
}

void HudFrame::hideTankGauges()
{
    gauges.setVisible(false);
    notices.getPowerUpTextArea()->setVisible(false);
    miniMap.setVisible(false);
}
