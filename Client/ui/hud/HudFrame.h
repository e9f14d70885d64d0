#pragma once

#include <irrTypes.h>

class GameStats;
class HudChat;
class HudGauges;
class HudNotices;
class MiniMap;
class Player;
class Tank;
class World;

// The HUD's per-frame decision: from the World, which elements show in the next frame
// (gauges, minimap, centre text, caption, power-up notice, the chat corner under the score
// table) and what the gauges read. The
// HUD runs it in its post-render pass, so the decisions show from the next frame. Borrows
// the World and the HUD's parts; made and owned by the HUD; main thread only.
class HudFrame
{
public:
    HudFrame(World* world, HudGauges& gauges, HudNotices& notices, HudChat& chat, GameStats& gameStats,
             MiniMap& miniMap);

    void decide();

private:
    void showGameStart(irr::u32 nowSec);
    void showLivingTank(const Player& player, const Tank& tank);
    void showDeadTank(const Player& player, irr::u32 nowSec);
    void showNoTank();
    void hideTankGauges();
    void giveWayToScoreTable();

    World* world;
    HudGauges& gauges;
    HudNotices& notices;
    HudChat& chat;
    GameStats& gameStats;
    MiniMap& miniMap;
};
