/*
 * Builds the client-side rig for the match-handler tests and the server messages they feed it. The
 * constructor sets the working folder and settings file, wires a Controller, a World on the null
 * device and the recording UI and sounds through an ObjectGraph. It then adopts an unconnected
 * game link, names the local player and starts a match without a map; the destructor releases
 * these in the reverse order. deliver and deliverHeaderOnly pass packets straight to
 * NetworkController::onPacket. Each message builder starts from a zeroed struct whose header
 * carries its full size and type, and mapStatus takes its path and digest from the generated map
 * index.
 */
#include "MatchHarness.h"

#include "app/Controller.h"
#include "app/ObjectGraph.h"
#include "core/Config.h"
#include "match/Match.h"
#include "match/MatchHost.h"
#include "network/Networking.h"
#include "support/NullDeviceFixture.h"
#include "support/PollUntil.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

// The order matters: relative media paths and the map index resolve against the working folder set
// first. The settings file name is set before the Controller is built. Networking is reset before
// any Connection is made on its pool.
MatchHarness::MatchHarness()
{
    // The settings file in a folder of its own; the media are read from the run folder.
    std::filesystem::current_path(BRAKMOR_RUN_DIR);
    Config::setFileName(settingsDir.file("client.ini").c_str());
    Networking::reset();
    device = createNullDevice();
    // The World is built on the device, so the destructor drops the device only after the World is
    // gone.
    world = std::make_unique<World>(device);
    controller = std::make_unique<Controller>();
    // A non-owning pointer into the Controller; it stays valid until the destructor resets the
    // Controller.
    network = controller->getNetworkController();
    // The graph is a local; the objects whose pointers it hands to wire() are owned by the
    // harness.
    ObjectGraph graph;
    graph.controller = controller.get();
    graph.world = world.get();
    graph.userInterface = &ui.seam();
    graph.wire();
    // Everything the match host plays goes to RecordingSounds, so tests can compare the calls in
    // order.
    controller->getMatchHost().setSoundController(&sounds);

    // The Connection is made on the pool but never connected. Adopting it as the Game link gives
    // deliveries without a sender, and the client's answers, a current link.
    gameLink.reset(new Connection(Networking::getInstance()->getIOServicePool()));
    network->adoptLink(gameLink, NetworkController::LinkKind::Game);
    // The local player gets kLocalId (7) and "Me" before addLocalPlayer lists it in the world.
    local().setId(kLocalId);
    local().setName("Me");
    world->addLocalPlayer();
    // In-match messages are fed without a map status unless a test sends one.
    controller->getMatchHost().startMatchWithoutMap();
}

// The network is stopped only if startNetwork ran. The link goes before the Controller and the
// Controller before the World; the settings instance and finally the device follow.
MatchHarness::~MatchHarness()
{
    if (networkRunning)
        network->stop();
    gameLink.reset();
    controller.reset();
    world.reset();
    Config::destroyInstance();
    device->drop();
}

// Dereferences the running match, so it needs the match the constructor starts, or one a test
// started.
MatchEntities& MatchHarness::entities()
{
    return controller->getMatchHost().getMatch()->getEntities();
}

// Runs the pool's threads; the flag makes the destructor stop them.
void MatchHarness::startNetwork()
{
    Networking::getInstance()->getIOServicePool().run();
    networkRunning = true;
}

bool MatchHarness::pollUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // Repeats controller->pollNetwork until the condition holds or timeoutMs passes, returning the
    // condition's last result.
    return ::pollUntil([this] { controller->pollNetwork(); }, condition, timeoutMs);
}

void MatchHarness::finishFrame()
{
    // Completes what the last message began, as a frame does after polling; deliver calls it after
    // each message.
    controller->getMatchHost().finishArrivals();
}

// Sends only a header, with no body. The default size of 4 covers the two 16-bit header fields; a
// different size tests how the dispatcher treats a size that does not fit the type.
void MatchHarness::deliverHeaderOnly(uint16_t type, uint16_t size)
{
    auto packet = std::make_unique<Packet>();
    packet->size = size;
    packet->type = type;
    network->onPacket(gameLink, std::move(packet));
}

// The new link is adopted with its own kind. For any kind but StatusQuery, the game link is
// adopted again afterwards, so sender-less deliveries still arrive on it.
ConnectionPtr MatchHarness::otherLink(NetworkController::LinkKind kind)
{
    ConnectionPtr link(new Connection(Networking::getInstance()->getIOServicePool()));
    network->adoptLink(link, kind);
    if (kind != NetworkController::LinkKind::StatusQuery)
        network->adoptLink(gameLink, NetworkController::LinkKind::Game); // the game link stays current
    return link;
}

// Sets up the same ids, names, opaque ARGB colours and mode that the match tests expect a team map
// status to produce.
void MatchHarness::makeTeamGame()
{
    world->getGame()->setMode(Game::TEAM_DEATHMATCH);
    const struct
    {
        irr::s32 id;
        const wchar_t* name;
        irr::u32 colour;
    } teams[] = {{1, L"Red", 0xFFFF0000}, {2, L"Blue", 0xFF0000FF}};
    for (const auto& look : teams)
    {
        auto team = std::make_unique<Team>();
        team->setId(look.id);
        team->setName(look.name);
        team->setColor(irr::video::SColor(look.colour));
        world->addTeam(std::move(team));
    }
}

// A map record with no scene loaded. The World owns it, and the returned reference lasts until the
// next setMap.
Map& MatchHarness::makeMapRecord(irr::s32 timeLimitSec, bool timerRunning)
{
    world->setMap(
        std::make_unique<Map>("proving_ground", "media/maps/proving_ground.map", timeLimitSec, 16, timerRunning));
    return *world->getMap();
}

namespace
{
template <typename Message>
Message withHeader(uint16_t type)
{
    // Value-initialisation zeroes every field, so text fields the builder leaves unset stay empty
    // and strncpy's unfilled last byte stays a terminator.
    Message message{};
    // The header's size is the whole struct's size, as if the full message had arrived.
    message.header = {sizeof(Message), type};
    return message;
}

WireVector wire(const irr::core::vector3df& v)
{
    return {v.X, v.Y, v.Z};
}
} // namespace

// Names longer than the field are cut to size-1 bytes and keep their terminator.
PlayerIdentityMessage playerJoin(uint32_t id, const char* name)
{
    auto message = withHeader<PlayerIdentityMessage>(PACKET_PLAYER_JOIN);
    message.playerId = id;
    std::strncpy(message.name, name, sizeof(message.name) - 1);
    return message;
}

PlayerInGameMessage playerInGame(const char* name, uint32_t id, uint32_t kills, uint32_t deaths)
{
    auto message = withHeader<PlayerInGameMessage>(PACKET_PLAYER_IN_GAME);
    std::strncpy(message.name, name, sizeof(message.name) - 1);
    message.playerId = id;
    message.kills = kills;
    message.deaths = deaths;
    return message;
}

PlayerLeaveMessage playerLeave(uint32_t id, const char* reason)
{
    auto message = withHeader<PlayerLeaveMessage>(PACKET_PLAYER_LEAVE);
    message.playerId = id;
    std::strncpy(message.reason, reason, sizeof(message.reason) - 1);
    return message;
}

PlayerSwitchTeamMessage playerSwitchTeam(uint32_t id, bool requested)
{
    auto message = withHeader<PlayerSwitchTeamMessage>(PACKET_PLAYER_SWITCH_TEAM);
    message.playerId = id;
    // Booleans become 1 or 0 on the wire, as for alive and fromCrate.
    message.requested = requested ? 1 : 0;
    return message;
}

SetTankMessage setTank(uint32_t id, uint32_t teamId, bool alive)
{
    auto message = withHeader<SetTankMessage>(PACKET_SET_TANK);
    message.playerId = id;
    message.parts.secondaryWeapon = 3; // none
    message.teamId = teamId;
    message.alive = alive ? 1 : 0;
    return message;
}

SetTankMessage setArmedTank(uint32_t id, uint32_t teamId)
{
    SetTankMessage message = setTank(id, teamId);
    message.parts.secondaryWeapon = 0;
    message.parts.kit = 3;
    return message;
}

IdMessage deleteTank(uint32_t id)
{
    auto message = withHeader<IdMessage>(PACKET_DELETE_TANK);
    message.id = id;
    return message;
}

IdPositionMessage tankRespawn(uint32_t id, const irr::core::vector3df& position)
{
    auto message = withHeader<IdPositionMessage>(PACKET_TANK_RESPAWN);
    message.id = id;
    message.position = wire(position);
    return message;
}

NewProjectileMessage newProjectile(uint32_t shooterId, uint32_t projectileId, const irr::core::vector3df& position,
                                   const irr::core::vector3df& direction)
{
    auto message = withHeader<NewProjectileMessage>(PACKET_NEW_PROJECTILE);
    message.shooterId = shooterId;
    message.projectileId = projectileId;
    message.position = wire(position);
    message.direction = wire(direction);
    return message;
}

IdPositionMessage deleteProjectile(uint32_t projectileId, const irr::core::vector3df& position)
{
    auto message = withHeader<IdPositionMessage>(PACKET_DELETE_PROJECTILE);
    message.id = projectileId;
    message.position = wire(position);
    return message;
}

IdPositionMessage deleteLandMine(uint32_t mineId, const irr::core::vector3df& position)
{
    auto message = withHeader<IdPositionMessage>(PACKET_DELETE_LAND_MINE);
    message.id = mineId;
    message.position = wire(position);
    return message;
}

IdMessage playerIdMessage(uint16_t type, uint32_t playerId)
{
    auto message = withHeader<IdMessage>(type);
    message.id = playerId;
    return message;
}

NewLandMineMessage newLandMine(uint32_t ownerId, uint32_t mineId, const irr::core::vector3df& position)
{
    auto message = withHeader<NewLandMineMessage>(PACKET_NEW_LAND_MINE);
    message.ownerId = ownerId;
    message.landMineId = mineId;
    message.position = wire(position);
    return message;
}

DamageMessage damage(uint32_t victimId, uint32_t attackerId, uint32_t amount, uint32_t kind, uint32_t weaponIndex)
{
    auto message = withHeader<DamageMessage>(PACKET_DAMAGE);
    message.victimId = victimId;
    message.attackerId = attackerId;
    message.damage = amount;
    message.sourceKind = kind;
    message.weaponIndex = weaponIndex;
    return message;
}

ScoreMessage score(uint32_t killerId, uint32_t victimId, uint32_t kind, uint32_t weaponIndex)
{
    auto message = withHeader<ScoreMessage>(PACKET_SCORE);
    message.killerId = killerId;
    message.victimId = victimId;
    message.sourceKind = kind;
    message.weaponIndex = weaponIndex;
    return message;
}

TankMoveMessage tankMove(uint32_t id, const irr::core::vector3df& position, float left, float right)
{
    auto message = withHeader<TankMoveMessage>(PACKET_TANK_MOVE);
    message.playerId = id;
    message.position = wire(position);
    message.leftDrive = left;
    message.rightDrive = right;
    return message;
}

TankAimMessage tankAim(uint32_t id, const irr::core::vector3df& turret, const irr::core::vector3df& barrel)
{
    auto message = withHeader<TankAimMessage>(PACKET_TANK_AIM);
    message.playerId = id;
    message.turretRotation = wire(turret);
    message.barrelRotation = wire(barrel);
    return message;
}

TankStateMessage tankState(uint32_t id, uint32_t pingMs, uint32_t hitPoints, const irr::core::vector3df& position)
{
    auto message = withHeader<TankStateMessage>(PACKET_TANK_STATE);
    message.playerId = id;
    message.ping = pingMs;
    message.armorHitPoints = hitPoints;
    message.position = wire(position);
    return message;
}

// Reads whitespace-separated name, path and digest triples and returns the first line whose name
// matches. Reading stops at the end of the file or at the first malformed line.
MapIndexEntry mapIndexEntry(const std::string& mapName)
{
    std::ifstream index(std::string(BRAKMOR_RUN_DIR) + "/media/maps/index.txt");
    MapIndexEntry entry;
    while (index >> entry.name >> entry.path >> entry.md5)
        if (entry.name == mapName)
            return entry;
    // A fresh empty entry is returned because a failed read may leave partial values in entry. An
    // unknown name or missing index gives empty fields.
    return {};
}

// For an unknown name, the map name, path and digest go out empty, while the server name, 16
// players, the 600 s limit and the 5 s delay are still set.
MapStatusMessage mapStatus(const std::string& mapName)
{
    const MapIndexEntry entry = mapIndexEntry(mapName);
    auto message = withHeader<MapStatusMessage>(PACKET_MAP_STATUS);
    std::strncpy(message.serverName, "Peer Server", sizeof(message.serverName) - 1);
    std::strncpy(message.mapName, entry.name.c_str(), sizeof(message.mapName) - 1);
    std::strncpy(message.mapPath, entry.path.c_str(), sizeof(message.mapPath) - 1);
    std::strncpy(message.mapDigest, entry.md5.c_str(), sizeof(message.mapDigest) - 1);
    message.maxPlayers = 16;
    message.timeLimit = 600;
    message.respawnDelay = 5;
    return message;
}

// elapsedSec is time already played; the match cases expect a running timer to subtract it from
// the limit.
GameStatusMessage gameStatus(uint32_t timeLimitSec, uint32_t elapsedSec, uint32_t respawnDelaySec, uint32_t gameMode)
{
    auto message = withHeader<GameStatusMessage>(PACKET_GAME_STATUS);
    message.timeLimit = timeLimitSec;
    message.elapsed = elapsedSec;
    message.respawnDelay = respawnDelaySec;
    message.gameMode = gameMode;
    return message;
}

// Title and text are cut to their fields' size-1 bytes.
ShowAdMessage showAd(const char* title, const char* text)
{
    auto message = withHeader<ShowAdMessage>(PACKET_SHOW_AD);
    std::strncpy(message.title, title, sizeof(message.title) - 1);
    std::strncpy(message.text, text, sizeof(message.text) - 1);
    return message;
}

NewPowerUpMessage newPowerUp(uint32_t powerUpId, uint32_t kind, const irr::core::vector3df& position,
                             const irr::core::vector3df& rotation)
{
    auto message = withHeader<NewPowerUpMessage>(PACKET_NEW_POWER_UP);
    message.powerUpId = powerUpId;
    message.kind = kind;
    message.position = wire(position);
    message.rotation = wire(rotation);
    return message;
}

TankUsePowerUpMessage usePowerUp(uint32_t powerUpId, uint32_t playerId, uint32_t kind, bool fromCrate)
{
    auto message = withHeader<TankUsePowerUpMessage>(PACKET_TANK_USE_POWER_UP);
    message.powerUpId = powerUpId;
    message.playerId = playerId;
    message.kind = kind;
    message.fromCrate = fromCrate ? 1 : 0;
    return message;
}

IdMessage deletePowerUp(uint32_t powerUpId)
{
    auto message = withHeader<IdMessage>(PACKET_DELETE_POWER_UP);
    message.id = powerUpId;
    return message;
}

ChatMessage chatText(uint16_t type, uint32_t playerId, const char* text)
{
    auto message = withHeader<ChatMessage>(type);
    message.playerId = playerId;
    std::strncpy(message.text, text, sizeof(message.text) - 1);
    return message;
}

// Only the ping in milliseconds is set; everything else stays zero.
PingMessage ping(uint32_t pingMs)
{
    auto message = withHeader<PingMessage>(PACKET_PING);
    message.ping = pingMs;
    return message;
}
