// A match coming in and going out: the map status that checks and loads the server's map,
// the game status that resets the clock, the end-of-match table, the loading screen's
// announcement and the refused tank. Each handler decodes its message into a struct, then
// applies it; the dispatcher has checked the size and that the message came from the
// current game link.

#include "network/NetworkController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "core/MD5.h"
#include "network/PacketBuilders.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PlayerEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/SoundSceneNode.h"
#include "ui/Line.h"
#include "world/Tank.h"
#include "world/WallClock.h"
#include "world/World.h"

#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <algorithm>
#include <limits>

namespace
{
// However long a server wants its players to wait after a death, no longer than this.
constexpr uint32_t kLongestRespawnDelaySec = 3600;
constexpr irr::u32 kAnnouncementTitleColour = 0xFFFFFF64;
const char* const kMapsDiffer = "Maps are not the same";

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

irr::s32 respawnDelayOf(uint32_t announcedSec)
{
    if (announcedSec > kLongestRespawnDelaySec)
        Logger::getInstance().logf(1, "Respawn delay of %u s cut to %u s", announcedSec, kLongestRespawnDelaySec);
    return static_cast<irr::s32>(std::min(announcedSec, kLongestRespawnDelaySec));
}

// ---- decoded messages ----

// 102
struct MapStatus
{
    std::string serverName;
    std::string mapName;
    std::string mapPath;
    std::string digest;
    uint32_t maxPlayers = 0;
    uint32_t timeLimitSec = 0;
    uint32_t elapsedSec = 0;
    uint32_t respawnDelaySec = 0;
    bool timerRunning = false;
    bool friendlyFire = false;
    bool autoBalance = false;
    uint32_t gameMode = 0;
    uint32_t redScore = 0;
    uint32_t blueScore = 0;
};

// 106
struct GameStatus
{
    uint32_t timeLimitSec = 0;
    uint32_t elapsedSec = 0;
    uint32_t respawnDelaySec = 0;
    bool friendlyFire = false;
    bool autoBalance = false;
    uint32_t gameMode = 0;
};

// 105
struct Announcement
{
    std::string title;
    std::string text;
};

MapStatus decodeMapStatus(const Packet& packet)
{
    PacketReader reader(packet);
    MapStatus status;
    status.serverName = reader.readText(sizeof(MapStatusMessage::serverName));
    status.mapName = reader.readText(sizeof(MapStatusMessage::mapName));
    status.mapPath = reader.readText(sizeof(MapStatusMessage::mapPath));
    status.digest = reader.readText(sizeof(MapStatusMessage::mapDigest));
    status.maxPlayers = reader.readU32();
    status.timeLimitSec = reader.readU32();
    status.elapsedSec = reader.readU32();
    status.respawnDelaySec = reader.readU32();
    status.timerRunning = reader.readFlag();
    status.friendlyFire = reader.readFlag();
    status.autoBalance = reader.readFlag();
    reader.skip(sizeof(MapStatusMessage::padding));
    status.gameMode = reader.readU32();
    status.redScore = reader.readU32();
    status.blueScore = reader.readU32();
    return status;
}

GameStatus decodeGameStatus(const Packet& packet)
{
    PacketReader reader(packet);
    GameStatus status;
    reader.skip(sizeof(GameStatusMessage::unused));
    status.timeLimitSec = reader.readU32();
    status.elapsedSec = reader.readU32();
    status.respawnDelaySec = reader.readU32();
    status.friendlyFire = reader.readFlag();
    status.autoBalance = reader.readFlag();
    reader.skip(sizeof(GameStatusMessage::padding));
    status.gameMode = reader.readU32();
    return status;
}

Announcement decodeAnnouncement(const Packet& packet)
{
    PacketReader reader(packet);
    Announcement announcement;
    announcement.title = reader.readText(sizeof(ShowAdMessage::title));
    announcement.text = reader.readText(sizeof(ShowAdMessage::text));
    return announcement;
}

// The digest of the local file the server names, or "" when the path is not one a server
// may name (see World::isAllowedMapPath) or the file cannot be read: no digest is never
// the server's.
std::string localMapDigest(const std::string& path)
{
    if (!World::isAllowedMapPath(path.c_str()))
    {
        Logger::getInstance().logf(1, "Map path refused: '%s'", path.c_str());
        return "";
    }
    return getFileHash(path.c_str()).c_str();
}

// What stays of a previous map: the players and their kill and death counts.
void clearPreviousMatch(World& world)
{
    if (!world.getMap())
        return;
    for (Player* player : world.getPlayers())
    {
        player->getStats()->clearTimes();
        player->deleteTank();
    }
    world.clearTeams();
    world.setMap(nullptr);
}

// A new physics world and an empty scene with a new camera.
void replaceScene(World& world, UserInterface& ui)
{
    world.setPhysicsWorld(world.makePhysicsWorld());
    world.getDevice()->getSceneManager()->clear();
    ui.camera().createCamera();
    // The decal manager takes a new triangle selector here, once decals are built.
}

void loadAnnouncedMap(World& world, const MapStatus& status, irr::u32 nowSec)
{
    auto map = std::make_unique<Map>(status.mapName.c_str(), status.mapPath.c_str(), clampToS32(status.timeLimitSec),
                                     clampToS32(status.maxPlayers), status.timerRunning);
    map->setTimerStart(nowSec);
    map->setMatchTimeAtTimerStart(clampToS32(status.elapsedSec));
    world.loadMap(std::move(map));

    Game& game = *world.getGame();
    game.setMode(clampToS32(status.gameMode));
    world.setServerName(status.serverName.c_str());
    game.setFriendlyFire(status.friendlyFire);
    game.setAutoBalance(status.autoBalance);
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

void addTeams(World& world, const MapStatus& status)
{
    if (world.getGame()->isTeamGame())
    {
        addTeam(world, kRedTeam, status.redScore);
        addTeam(world, kBlueTeam, status.blueScore);
    }
    Logger::getInstance().logf(0, "Teams amount: %d", static_cast<int>(world.getTeams().size()));
}

// The camera at the map's opening view, weather, shaders and ambience for the new map.
void setUpMatchView(World& world, UserInterface& ui, ISoundController* sound)
{
    ICameraDirector& view = ui.camera();
    IMatchEffects& effects = ui.effects();
    IMatchScenery& scenery = ui.scenery();
    Map* map = world.getMap();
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
    if (sound)
        sound->createAmbientSounds();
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

// A match is over: every sound of every tank goes quiet (muted, not stopped).
void silenceSoundsUnder(irr::scene::ISceneNode* node)
{
    for (irr::scene::ISceneNode* child : node->getChildren())
    {
        if (child->getType() == irr::scene::ESNT_SOUND)
        {
            auto* sound = static_cast<irr::scene::SoundSceneNode*>(child);
            if (sound->Source)
            {
                sound->BaseVolume = 0.f;
                sound->applyVolume();
            }
        }
        silenceSoundsUnder(child);
    }
}

void silenceTanks(const World& world)
{
    for (const Player* player : world.getPlayers())
    {
        const Tank* tank = player->getTank();
        if (irr::scene::ISceneNode* platform = tank ? tank->getPlatform()->getNode() : nullptr)
            silenceSoundsUnder(platform);
    }
}
} // namespace

void NetworkController::onPacketMapStatus(const Packet& packet, const ConnectionPtr& link)
{
    Logger::getInstance().log(0, "onPacketMapStatus()");
    const MapStatus status = decodeMapStatus(packet);
    // The loading screen stays on screen while the map loads.
    ui().hud().hide();
    ui().menu().showMenu(kMenuLoading);
    ui().camera().setCameraMode(kCameraNone);
    ui().scenery().render();

    const std::string ownDigest = localMapDigest(status.mapPath);
    if (ownDigest.empty() || ownDigest != status.digest)
        return refuseAnnouncedMap(status.digest, ownDigest, link);
    if (!world)
        return;

    world->setActive(true);
    if (physics::PhysicsWorld* physics = world->getPhysicsWorld())
        physics->setPaused(true);
    world->clearEntities();
    world->getGame()->setRespawnDelay(respawnDelayOf(status.respawnDelaySec));
    if (sound)
    {
        sound->stopMusic();
        sound->releaseSounds();
    }
    ui().hud().setScoreTableVisible(false);
    clearPreviousMatch(*world);
    replaceScene(*world, ui());
    loadAnnouncedMap(*world, status, wallClockSeconds());
    addTeams(*world, status);
    setUpMatchView(*world, ui(), sound);
    world->getPhysicsWorld()->setPaused(false);
    ui().hud().setMapTexture(miniMapImage(*world));
    ui().menu().hideMenu();
    ui().hud().show();

    sendToGameServer(buildMapLoaded(static_cast<uint32_t>(world->getLocalPlayer()->getId())));
    Logger::getInstance().log(0, "[Server] Map Status");
}

// The server's map is not ours (or not one we may read): the player is told, and the link
// closes once what is queued on it was written. The world stays as it was.
void NetworkController::refuseAnnouncedMap(const std::string& announcedDigest, const std::string& ownDigest,
                                           const ConnectionPtr& link)
{
    Logger& logger = Logger::getInstance();
    logger.log(1, kMapsDiffer);
    logger.logf(0, "Receiving Hash: %s", announcedDigest.c_str());
    logger.logf(0, "Own hash: %s", ownDigest.c_str());
    showLoginError(kMapsDiffer);
    link->close(true, Connection::kClosedByClient);
}

void NetworkController::onPacketGameStatus(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketGameStatus()");
    const GameStatus status = decodeGameStatus(packet);
    if (!world)
        return;
    // Before the first map status there is no map to set the clock of.
    if (Map* map = world->getMap())
    {
        map->setTimeLimit(clampToS32(status.timeLimitSec));
        map->setTimerStart(wallClockSeconds());
        map->setMatchTimeAtTimerStart(clampToS32(status.elapsedSec));
    }
    Game& game = *world->getGame();
    game.setRespawnDelay(respawnDelayOf(status.respawnDelaySec));
    game.setMode(clampToS32(status.gameMode));
    game.setFriendlyFire(status.friendlyFire);
    game.setAutoBalance(status.autoBalance);
}

void NetworkController::onPacketShowStats(const Packet&, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketShowStats()");
    if (!world)
        return;
    // The list keeps this order: the table and the spectator camera follow it.
    world->sortPlayers(compareStatsEntries);
    if (!world->getPlayers().empty())
    {
        Player* winner = world->getPlayers()[0];
        Logger::getInstance().logf(0, "[Player: %d] won the game", winner->getId());
        ui().camera().setCameraMode(kCameraSpectator);
        ui().camera().updateCaption(winner, true);
    }
    silenceTanks(*world);
    if (physics::PhysicsWorld* physics = world->getPhysicsWorld())
        physics->setPaused(true);
    world->setActive(false);
    // The clock shows no time left.
    if (Map* map = world->getMap())
        map->setMatchTimeAtTimerStart(map->getTimeLimit());
    ui().effects().freezeParticleSystems();
    if (sound)
        sound->stopMusic();
    ui().menu().hideMenu();
    ui().hud().show();
    ui().hud().setCenterTextVisible(false);
    ui().hud().setScoreTableVisible(true);
    Logger::getInstance().log(0, "[Server] Show Stats");
}

void NetworkController::onPacketShowAd(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketShowAd()");
    const Announcement announcement = decodeAnnouncement(packet);
    ILoadingMenu& loading = ui().loadingMenu();
    loading.clearText();
    auto title = std::make_unique<Line>(0);
    title->addText(widenText(announcement.title), irr::video::SColor(kAnnouncementTitleColour));
    loading.addTextLine(std::move(title));
    auto text = std::make_unique<Line>(0);
    text->addText(widenText(announcement.text), irr::video::SColor(kWhiteText));
    loading.addTextLine(std::move(text));
}

void NetworkController::onPacketTankError(const Packet&, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "[Server] Tank Error");
}
