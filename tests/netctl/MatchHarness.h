#pragma once

#include "support/RecordingUserInterface.h"

#include "core/ISoundController.h"
#include "network/Connection.h"
#include "network/NetworkController.h"
#include "network/PacketTypes.h"
#include "platform/physics/RigidBody.h"
#include "support/TempDir.h"
#include "world/Tank.h"
#include "world/World.h"

#include <irrlicht.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Controller;

// Sounds asked for, by name, in order; no sound node is ever made (tanks come silent).
class RecordingSounds : public ISoundController
{
public:
    irr::scene::SoundSceneNode* createSoundSceneNode(const char*, irr::scene::ISceneNode*, bool, bool, irr::f32,
                                                     irr::f32) override
    {
        return nullptr;
    }
    void playSound(const char* file, const irr::core::vector3df&, irr::f32, irr::f32) override
    {
        calls.push_back(file);
    }
    void playSound2d(const char* file) override { calls.push_back(file); }
    void playMusic(const char* file) override { calls.push_back(std::string("playMusic ") + file); }
    void stopMusic() override { calls.push_back("stopMusic"); }
    void setSoundVolume(irr::s32 volume) override { calls.push_back("setSoundVolume " + std::to_string(volume)); }
    irr::f32 getSoundVolume() const override { return 1.f; }
    void releaseSounds() override { calls.push_back("releaseSounds"); }
    void createAmbientSounds() override { calls.push_back("createAmbientSounds"); }

    std::vector<std::string> calls;
};

// A client as the match handlers see it, without sockets or window: the NetworkController
// of a Controller, a World on the null device with the generated media of the run folder
// (the working directory), recording user interface and sounds, and a current game link
// kept as if it had connected. Messages are handed to the dispatcher directly. The
// settings file lives in a fresh folder of its own.
//
// The local player has id 7 and the name "Me" and is listed, as after a join.
class MatchHarness
{
public:
    static constexpr irr::s32 kLocalId = 7;

    MatchHarness();
    ~MatchHarness();
    MatchHarness(const MatchHarness&) = delete;
    MatchHarness& operator=(const MatchHarness&) = delete;

    // The message's bytes as they came off the link, with the size field as given; then the
    // frame's finish of what the message started, as the frame after a poll does.
    template <typename Message>
    void deliver(const Message& message, const ConnectionPtr& from = nullptr)
    {
        auto packet = std::make_unique<Packet>();
        std::memcpy(packet.get(), &message, sizeof(message));
        network->onPacket(from ? from : gameLink, std::move(packet));
        finishFrame();
    }
    void finishFrame();
    void deliverHeaderOnly(uint16_t type, uint16_t size = 4);
    // A link of another kind, kept beside the game link.
    ConnectionPtr otherLink(NetworkController::LinkKind kind);

    // The network threads, for tests that connect to a peer; stopped with the harness.
    void startNetwork();
    // Polls the main service as the frame loop does until the condition holds; false after
    // the timeout.
    bool pollUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

    // Team deathmatch with the two teams a map status makes.
    void makeTeamGame();
    // A map record without a loaded scene (the match clock's owner).
    Map& makeMapRecord(irr::s32 timeLimitSec = 600, bool timerRunning = false);
    Player& local() { return *world->getLocalPlayer(); }
    Player* player(irr::s32 id) { return world->getPlayer(id); }
    // The running match's shells, mines and crates (a match must run).
    MatchEntities& entities();

    TempDir settingsDir;
    RecordingUserInterface ui;
    RecordingSounds sounds;
    irr::IrrlichtDevice* device = nullptr;
    std::unique_ptr<World> world;
    std::unique_ptr<Controller> controller;
    NetworkController* network = nullptr;
    ConnectionPtr gameLink;
    bool networkRunning = false;
};

// ---- the server's messages, as a game server sends them ----
PlayerIdentityMessage playerJoin(uint32_t id, const char* name);
PlayerInGameMessage playerInGame(const char* name, uint32_t id, uint32_t kills, uint32_t deaths);
PlayerLeaveMessage playerLeave(uint32_t id, const char* reason);
PlayerSwitchTeamMessage playerSwitchTeam(uint32_t id, bool requested);
// Platform 0, armor 0, turret 0, no secondary weapon, no kit, camouflage 0.
SetTankMessage setTank(uint32_t id, uint32_t teamId = 0, bool alive = true);
// As setTank, with secondary weapon 0 and the land-mine kit.
SetTankMessage setArmedTank(uint32_t id, uint32_t teamId = 0);
IdMessage deleteTank(uint32_t id);
IdPositionMessage tankRespawn(uint32_t id, const irr::core::vector3df& position);
TankMoveMessage tankMove(uint32_t id, const irr::core::vector3df& position, float left, float right);
TankAimMessage tankAim(uint32_t id, const irr::core::vector3df& turret, const irr::core::vector3df& barrel);
TankStateMessage tankState(uint32_t id, uint32_t pingMs, uint32_t hitPoints, const irr::core::vector3df& position);
NewProjectileMessage newProjectile(uint32_t shooterId, uint32_t projectileId, const irr::core::vector3df& position,
                                   const irr::core::vector3df& direction = irr::core::vector3df(0.f, 0.f, 1.f));
// 73 and 79: the id and where it blew up.
IdPositionMessage deleteProjectile(uint32_t projectileId, const irr::core::vector3df& position);
IdPositionMessage deleteLandMine(uint32_t mineId, const irr::core::vector3df& position);
// 74, 75, 76: the player id alone.
IdMessage playerIdMessage(uint16_t type, uint32_t playerId);
NewLandMineMessage newLandMine(uint32_t ownerId, uint32_t mineId, const irr::core::vector3df& position);
// Kind 1 (primary weapon 0) unless given otherwise, nothing removed.
DamageMessage damage(uint32_t victimId, uint32_t attackerId, uint32_t amount, uint32_t kind = 1,
                     uint32_t weaponIndex = 0);
ScoreMessage score(uint32_t killerId, uint32_t victimId, uint32_t kind = 1, uint32_t weaponIndex = 0);
// The map of the map index's line with that name ("media/maps/index.txt"), as the server
// announces it: its path and digest, deathmatch, a 600 s limit, 5 s respawn delay.
MapStatusMessage mapStatus(const std::string& mapName);
GameStatusMessage gameStatus(uint32_t timeLimitSec, uint32_t elapsedSec, uint32_t respawnDelaySec, uint32_t gameMode);
ShowAdMessage showAd(const char* title, const char* text);
NewPowerUpMessage newPowerUp(uint32_t powerUpId, uint32_t kind, const irr::core::vector3df& position,
                             const irr::core::vector3df& rotation = irr::core::vector3df(0.f, 0.f, 0.f));
TankUsePowerUpMessage usePowerUp(uint32_t powerUpId, uint32_t playerId, uint32_t kind, bool fromCrate);
IdMessage deletePowerUp(uint32_t powerUpId);
// 501 chat, 502 team chat or 503 server message.
ChatMessage chatText(uint16_t type, uint32_t playerId, const char* text);
PingMessage ping(uint32_t pingMs);

// "name path md5" of the map index's line with that name; all empty when there is none.
struct MapIndexEntry
{
    std::string name, path, md5;
};
MapIndexEntry mapIndexEntry(const std::string& mapName);
