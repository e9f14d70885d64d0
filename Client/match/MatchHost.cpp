#include "match/MatchHost.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "match/Match.h"
#include "match/Overloaded.h"
#include "match/PlayerEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "ui/Line.h"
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

#include <algorithm>
#include <limits>

namespace
{
constexpr irr::u32 kAnnouncementTitleColour = 0xFFFFFF64;

struct TeamLook
{
    irr::s32 id;
    const wchar_t* name;
    irr::u32 colour;
};
constexpr TeamLook kRedTeam{1, L"Red", 0xFFFF0000};
constexpr TeamLook kBlueTeam{2, L"Blue", 0xFF0000FF};

irr::s32 clampToS32(uint32_t value)
{
    return static_cast<irr::s32>(std::min<uint32_t>(value, std::numeric_limits<irr::s32>::max()));
}

// The network cut a longer delay with its line already (once per link).
irr::s32 respawnDelayOf(uint32_t announcedSec)
{
    return static_cast<irr::s32>(std::min<uint32_t>(announcedSec, Game::kLongestRespawnDelaySec));
}

void addTeam(World& world, const TeamLook& look, uint32_t score)
{
    auto team = std::make_unique<Team>();
    team->setId(look.id);
    team->setName(look.name);
    team->setColor(irr::video::SColor(look.colour));
    team->setScore(clampToS32(score));
    world.addTeam(std::move(team));
}

// The image the minimap lays under its blips, from the folder of the map's scene; none
// without a driver (the engine logs a file it cannot read).
irr::video::ITexture* miniMapImage(const World& world)
{
    irr::IrrlichtDevice* device = world.getDevice();
    irr::video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
    const Map* map = world.getMap();
    if (!driver || !map)
        return nullptr;
    return driver->getTexture(map->getScenePath() + "minimap.jpg");
}
} // namespace

MatchHost::MatchHost() = default;

MatchHost::~MatchHost() = default;

void MatchHost::apply(const GameEvent& event)
{
    // Nothing to apply to before the wiring (the network drops the messages then too).
    if (!services.hasWorld())
        return;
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
                          [this](const event::GameLinkClosed&) { leaveGame(); },
                          [this, &event](const auto&) {
                              if (match)
                                  match->apply(event);
                          }},
               event);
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

void MatchHost::startMatch(const event::MapAnnounced& map)
{
    World& world = services.world();
    world.setActive(true);
    if (physics::PhysicsWorld* physics = world.getPhysicsWorld())
        physics->setPaused(true);
    match.reset();
    world.getGame()->setRespawnDelay(respawnDelayOf(map.respawnDelaySec));
    if (ISoundController* sound = services.sound())
    {
        sound->stopMusic();
        sound->releaseSounds();
    }
    services.ui().hud().setScoreTableVisible(false);
    clearPreviousMap();
    // A new physics world and an empty scene with a new camera; the effects let go of the
    // old terrain at once, not only when the new map's is there.
    world.setPhysicsWorld(world.makePhysicsWorld());
    services.ui().effects().forgetMap();
    world.getMapScene().clearScene();
    services.ui().camera().createCamera();
    loadMap(map);
    // Behind the loading screen, not at start-up: the tanks the match is about to build
    // find their reduced levels in the mesh cache (a later match finds them there already).
    preloadTankPartMeshes(world.getDevice()->getSceneManager());
    setUpMatchView();
    world.getPhysicsWorld()->setPaused(false);
    services.ui().hud().setMapTexture(miniMapImage(world));
    services.ui().menu().hideMenu();
    services.ui().hud().show();
    match = std::make_unique<Match>(services);
}

// What stays of a previous map: the players and their kill and death counts.
void MatchHost::clearPreviousMap()
{
    World& world = services.world();
    if (!world.getMap())
        return;
    for (Player* player : world.getPlayers())
        player->getStats()->clearTimes();
    world.clearTeams();
    world.setMap(nullptr);
}

void MatchHost::loadMap(const event::MapAnnounced& announced)
{
    World& world = services.world();
    auto map =
        std::make_unique<Map>(announced.mapName.c_str(), announced.mapPath.c_str(), clampToS32(announced.timeLimitSec),
                              clampToS32(announced.maxPlayers), announced.timerRunning);
    map->setTimerStart(wallClockSeconds());
    map->setMatchTimeAtTimerStart(clampToS32(announced.elapsedSec));
    world.getMapScene().loadMap(std::move(map));

    Game& game = *world.getGame();
    game.setMode(clampToS32(announced.gameMode));
    world.setServerName(announced.serverName.c_str());
    game.setFriendlyFire(announced.friendlyFire);
    game.setAutoBalance(announced.autoBalance);
    if (game.isTeamGame())
    {
        addTeam(world, kRedTeam, announced.redScore);
        addTeam(world, kBlueTeam, announced.blueScore);
    }
    Logger::getInstance().logf(0, "Teams amount: %d", static_cast<int>(world.getTeams().size()));
}

// The camera at the map's opening view, weather, shaders and ambience for the new map.
void MatchHost::setUpMatchView()
{
    UserInterface& ui = services.ui();
    ICameraDirector& view = ui.camera();
    IMatchEffects& effects = ui.effects();
    IMatchScenery& scenery = ui.scenery();
    Map* map = services.world().getMap();
    view.addCameraCollision();
    effects.addDecalMeshes();
    effects.setPresetsMap(map);
    view.setCameraMode(kCameraFree);
    view.placeCamera(map->getCameraPosition(), map->getCameraTarget());
    IHud& hud = ui.hud();
    hud.getChatArea().clear();
    hud.getDamageArea().clear();
    hud.getKillFeedArea().clear();
    scenery.addWeatherEffect();
    scenery.fixWorkshopBumpMaps();
    scenery.fixSceneBumpMaps();
    scenery.applyWindShader();
    if (ISoundController* sound = services.sound())
        sound->createAmbientSounds();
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
    game.setRespawnDelay(respawnDelayOf(status.respawnDelaySec));
    game.setMode(clampToS32(status.gameMode));
    game.setFriendlyFire(status.friendlyFire);
    game.setAutoBalance(status.autoBalance);
}

void MatchHost::showAnnouncement(const event::Announcement& announcement)
{
    ILoadingMenu& loading = services.ui().loadingMenu();
    loading.clearText();
    auto title = std::make_unique<Line>(0);
    title->addText(widenText(announcement.title), irr::video::SColor(kAnnouncementTitleColour));
    loading.addTextLine(std::move(title));
    auto text = std::make_unique<Line>(0);
    text->addText(widenText(announcement.text), irr::video::SColor(kWhiteText));
    loading.addTextLine(std::move(text));
}

// The game link is gone: the match and the match state go and the start menu returns.
void MatchHost::leaveGame()
{
    match.reset();
    World& world = services.world();
    world.clear();
    world.setPhysicsWorld(world.makePhysicsWorld());
    if (world.getDevice())
        world.getMapScene().clearScene();
    ISoundController* sound = services.sound();
    if (sound)
        sound->releaseSounds();
    UserInterface& ui = services.ui();
    ui.camera().createCamera();
    ui.loadingMenu().clearText();
    ui.hud().hide();
    ui.effects().forgetMap();
    ui.menu().showMenu(kMenuStart);
    if (sound)
        sound->playMusic(ISoundController::mainMenuMusic);
}
