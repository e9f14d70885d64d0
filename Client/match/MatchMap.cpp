#include "match/MatchMap.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "core/Utilities.h"
#include "match/MatchServices.h"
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

#include <algorithm>

namespace
{
struct TeamLook
{
    irr::s32 id;
    const wchar_t* name;
    irr::u32 colour;
};
constexpr TeamLook kRedTeam{1, L"Red", 0xFFFF0000};
constexpr TeamLook kBlueTeam{2, L"Blue", 0xFF0000FF};

void addTeam(World& world, const TeamLook& look, uint32_t score)
{
    auto team = std::make_unique<Team>();
    team->setId(look.id);
    team->setName(look.name);
    team->setColor(irr::video::SColor(look.colour));
    team->setScore(clampToS32(score));
    world.addTeam(std::move(team));
}

std::unique_ptr<Map> mapRecord(const event::MapAnnounced& announced)
{
    auto map =
        std::make_unique<Map>(announced.mapName.c_str(), announced.mapPath.c_str(), clampToS32(announced.timeLimitSec),
                              clampToS32(announced.maxPlayers), announced.timerRunning);
    map->setTimerStart(wallClockSeconds());
    map->setMatchTimeAtTimerStart(clampToS32(announced.elapsedSec));
    return map;
}

// The image the minimap lays under its blips, from the folder of the map's scene; none
// without a driver (the engine logs a file it cannot read).
irr::video::ITexture* miniMapImage(const MatchServices& services)
{
    irr::scene::ISceneManager* scene = services.sceneManager();
    irr::video::IVideoDriver* driver = scene ? scene->getVideoDriver() : nullptr;
    const Map* map = services.world().getMap();
    if (!driver || !map)
        return nullptr;
    return driver->getTexture(map->getScenePath() + "minimap.jpg");
}
} // namespace

// The network cut a longer delay with its line already (once per link).
irr::s32 MatchMap::respawnDelay(uint32_t announcedSec)
{
    return static_cast<irr::s32>(std::min<uint32_t>(announcedSec, Game::kLongestRespawnDelaySec));
}

MatchMap::MatchMap(const MatchServices& services, const event::MapAnnounced& announced)
    : freedMemory(services), physics(services), scene(services, announced), rules(services, announced), view(services)
{
    physics.resume();
}

MatchMap::FreedMemory::~FreedMemory()
{
    if (services.sceneManager())
        services.world().getMapScene().returnFreedMemory();
}

// ---- the physics world ----

MatchMap::Physics::Physics(const MatchServices& services) : services(services)
{
    World& world = services.world();
    world.setPhysicsWorld(world.makePhysicsWorld());
    world.getPhysicsWorld()->setPaused(true);
}

MatchMap::Physics::~Physics()
{
    World& world = services.world();
    world.setPhysicsWorld(world.makePhysicsWorld());
}

void MatchMap::Physics::resume() const
{
    services.world().getPhysicsWorld()->setPaused(false);
}

// ---- the map record and its scene ----

MatchMap::Scene::Scene(const MatchServices& services, const event::MapAnnounced& announced) : services(services)
{
    World& world = services.world();
    world.setActive(true);
    world.getMapScene().loadMap(mapRecord(announced));
    // Behind the loading screen, not at start-up: the tanks the match is about to build
    // find their reduced levels in the mesh cache (a later match finds them there already).
    preloadTankPartMeshes(services.sceneManager());
}

MatchMap::Scene::~Scene()
{
    World& world = services.world();
    if (services.sceneManager())
        world.getMapScene().clearScene();
    services.ui().camera().createCamera();
    world.setMap(nullptr);
}

// ---- the game's rules and the teams ----

MatchMap::Rules::Rules(const MatchServices& services, const event::MapAnnounced& announced) : services(services)
{
    World& world = services.world();
    Game& game = *world.getGame();
    game.setRespawnDelay(respawnDelay(announced.respawnDelaySec));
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

MatchMap::Rules::~Rules()
{
    World& world = services.world();
    for (Player* player : world.getPlayers())
        player->getStats()->clearTimes();
    world.clearTeams();
}

// ---- the map on screen ----

MatchMap::View::View(const MatchServices& services) : services(services)
{
    UserInterface& ui = services.ui();
    ICameraDirector& camera = ui.camera();
    IMatchEffects& effects = ui.effects();
    IMatchScenery& scenery = ui.scenery();
    Map* map = services.world().getMap();
    camera.addCameraCollision();
    effects.addDecalMeshes();
    effects.setPresetsMap(map);
    camera.setCameraMode(kCameraFree);
    camera.placeCamera(map->getCameraPosition(), map->getCameraTarget());
    ui.messages().clearMessages();
    scenery.addWeatherEffect();
    scenery.fixWorkshopBumpMaps();
    scenery.fixSceneBumpMaps();
    scenery.applyWindShader();
    if (ISoundController* sound = services.sound())
        sound->createAmbientSounds();
    ui.hud().setMapTexture(miniMapImage(services));
}

MatchMap::View::~View()
{
    // The decals' surfaces are selectors of the map's nodes: they go before the scene does.
    services.ui().effects().forgetMap();
    if (ISoundController* sound = services.sound())
        sound->releaseSounds();
}
