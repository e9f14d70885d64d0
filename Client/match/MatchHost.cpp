#include "match/MatchHost.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "core/Utilities.h"
#include "match/Match.h"
#include "match/Overloaded.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/Game.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/TankBuilder.h"
#include "world/Team.h"
#include "world/WallClock.h"
#include "world/World.h"

#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

MatchHost::MatchHost() = default;

MatchHost::~MatchHost() = default;

void MatchHost::apply(const HostEvent& event)
{
    // Nothing to apply to before the wiring (the network drops the messages then too).
    if (!services.hasWorld())
        return;
    // Every event of the host has its line: one left out does not compile.
    std::visit(Overloaded{[this](const event::PlayerJoined& e) { session.apply(e); },
                          [this](const event::PlayerPresent& e) { session.apply(e); },
                          [this](const event::PlayerLeft& e) { playerLeft(e); },
                          [this](const event::ChatLine& e) { session.apply(e); },
                          [this](const event::TeamChatLine& e) { session.apply(e); },
                          [this](const event::ServerLine& e) { session.apply(e); },
                          [this](const event::PingMeasured& e) { session.apply(e); },
                          [this](const event::MapLoading&) { showLoadingScreen(); },
                          [this](const event::MapAnnounced& e) { startMatch(e); },
                          [this](const event::GameStatusChanged& e) { changeGameStatus(e); },
                          [this](const event::Announcement& e) { showAnnouncement(e); },
                          [this](const event::GameLinkClosed&) { leaveGame(); }},
               event);
}

void MatchHost::apply(const MatchEvent& event)
{
    // The dispatcher hands these over only while a match runs.
    if (services.hasWorld() && match)
        match->apply(event);
}

void MatchHost::finishArrivals()
{
    if (services.hasWorld() && match)
        match->finishArrivals();
}

// What the player fired and laid in the running match goes with it; the rest is the
// session's.
void MatchHost::playerLeft(const event::PlayerLeft& left)
{
    if (match)
        match->removeExplosivesOf(*left.player);
    session.apply(left);
}

void MatchHost::startMatchWithoutMap()
{
    services.readMatchSettings();
    match = std::make_unique<Match>(services);
}

void MatchHost::showLoadingScreen()
{
    UserInterface& ui = services.ui();
    ui.hud().hide();
    ui.menu().showMenu(kMenuLoading);
    ui.camera().setCameraMode(kCameraNone);
    ui.scenery().render();
}

// The last match ends with everything of its map; the menus' sounds and music stop, and the
// new match loads its map behind the loading screen.
void MatchHost::startMatch(const event::MapAnnounced& map)
{
    match.reset();
    if (ISoundController* sound = services.sound())
    {
        sound->stopMusic();
        sound->releaseSounds();
    }
    UserInterface& ui = services.ui();
    ui.hud().setScoreTableVisible(false);
    services.readMatchSettings();
    match = std::make_unique<Match>(services, map);
    ui.menu().hideMenu();
    ui.hud().show();
}

void MatchHost::changeGameStatus(const event::GameStatusChanged& status)
{
    World& world = services.world();
    // Before the first map status there is no map to set the clock of.
    if (Map* map = world.getMap())
    {
        map->setTimeLimit(clampToS32(status.timeLimitSec));
        map->setTimerStart(wallClockSeconds());
        map->setMatchTimeAtTimerStart(clampToS32(status.elapsedSec));
    }
    Game& game = *world.getGame();
    game.setRespawnDelay(MatchMap::respawnDelay(status.respawnDelaySec));
    game.setMode(clampToS32(status.gameMode));
    game.setFriendlyFire(status.friendlyFire);
    game.setAutoBalance(status.autoBalance);
}

void MatchHost::showAnnouncement(const event::Announcement& announcement)
{
    services.ui().loadingMenu().showAnnouncement(announcement.title, announcement.text);
}

// The game link is gone: the match ends with everything of its map, the other players go
// and the start menu returns.
void MatchHost::leaveGame()
{
    match.reset();
    services.world().removeOtherPlayers();
    UserInterface& ui = services.ui();
    ui.loadingMenu().clearText();
    ui.hud().hide();
    ui.menu().showMenu(kMenuStart);
    if (ISoundController* sound = services.sound())
    {
        sound->releaseSounds();
        sound->playMusic(ISoundController::mainMenuMusic);
    }
}
