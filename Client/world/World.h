#pragma once

#include "core/EngineRef.h"
#include "scene/ShaderMaterials.h"
#include "world/CollisionModelStore.h"
#include "world/DeviceCaches.h"
#include "world/Game.h"
#include "world/Map.h"
#include "world/MapScene.h"
#include "world/MatchEntities.h"
#include "world/Player.h"
#include "world/PlayerList.h"
#include "world/Team.h"

#include <irrString.h>
#include <irrTypes.h>

#include <functional>
#include <memory>
#include <vector>

namespace irr
{
class IrrlichtDevice;
}

namespace physics
{
class PhysicsWorld;
}

// The one container of the client's game state that outlives a match: the players (the
// local one made here and kept for the whole life of the World), teams, the match
// settings, the current map with its scene state (MapScene), and the physics world
// everything lives in. What one match fires, lays and places lives in the running match's
// MatchEntities, which the World shows while it exists. The frame loop updates it once per
// frame; the network handlers add, change and remove its entries. Main thread only.
//
// Ownership: the teams, the map, the map scene, the game, the physics world and the local
// player are owned. The player list owns each remote player it holds and borrows the local
// one, which is listed while connected (see PlayerList). The match entities are borrowed.
class World
{
public:
    // On the given device, which must outlive the World (or be left through releaseDevice),
    // with the caches its owner lends; for a cache not given (tests, tools) the World makes
    // one of its own.
    explicit World(irr::IrrlichtDevice* device, const DeviceCaches& caches = {});
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame of game logic (frame time in milliseconds): weapon reloads, barrel recoil,
    // track scrolling, wheel forces and brakes of every listed player's tank. Nothing while
    // the World is not active.
    void update(irr::f32 frameMs);

    // ---- players ----
    const PlayerList& getPlayers() const { return players; }
    // Appends a remote player; the World owns it from now on. Returns it (null for null).
    Player* addPlayer(std::unique_ptr<Player> player);
    // Lists the local player (done when a game link is joined); listing it twice does nothing.
    void addLocalPlayer();
    // Takes the first occurrence out of the list and deletes it unless it is the local
    // player. False (nothing deleted) when it is not listed.
    bool removePlayer(Player* player);
    // The first listed player with that id, or null.
    Player* getPlayer(irr::s32 id) const;
    Player* getLocalPlayer() const { return localPlayer.get(); }
    // Stable in-place sort of the list (the end-of-match table).
    void sortPlayers(const std::function<bool(const Player*, const Player*)>& before);

    // ---- teams ----
    const std::vector<std::unique_ptr<Team>>& getTeams() const { return teams; }
    Team* addTeam(std::unique_ptr<Team> team);
    // The first team with that id, or null.
    Team* getTeam(irr::s32 id) const;
    // Deletes every team; their members are left without a team.
    void clearTeams();

    // ---- what the running match fired, laid and placed ----
    // The running match's store, or an empty one while no match runs: lookups by id (the
    // packet validator, the projectile camera) read it here; only the match changes it.
    const MatchEntities& getMatchEntities() const { return matchEntities ? *matchEntities : MatchEntities::none(); }

    // The game link is gone: every player but the local one goes; the local player leaves
    // the list, keeps its name, id and counts, and loses its tank, wreck and kill and death
    // times. What a map set up (physics world, scene, teams, map record) is its match's.
    void removeOtherPlayers();
    // Back to "no match": spawn list, map, teams and every player but the local one go (and
    // the entities of a match still shown: their bodies die with the physics world); the
    // local player loses its tank and its kill and death times; the physics world is
    // deleted (getPhysicsWorld() is null until setPhysicsWorld). Active is kept.
    void clear();

    // ---- physics ----
    physics::PhysicsWorld* getPhysicsWorld() const { return physicsWorld.get(); }
    // Replaces (and deletes) the physics world. Tanks and the match's projectiles with a body
    // of the old world are deleted first, so nothing keeps a body of a world that is gone.
    void setPhysicsWorld(std::unique_ptr<physics::PhysicsWorld> world);
    // A new physics world for this World's device (what the constructor makes).
    std::unique_ptr<physics::PhysicsWorld> makePhysicsWorld() const;

    // ---- device restart ----
    // Before the engine device is closed: the physics world (which keeps the device alive)
    // and the parts made by the device go, so closing it really ends it and its window.
    void releaseDevice();
    // After the new device is made: what the constructor made on the device is made again
    // on the new one, with the new device's caches.
    void attachToDevice(irr::IrrlichtDevice* newDevice, const DeviceCaches& caches = {});

    // ---- match state ----
    Game* getGame() const { return game.get(); }
    Map* getMap() const { return map.get(); }
    // Replaces (and deletes) the current map record; null clears it.
    void setMap(std::unique_ptr<Map> newMap);
    bool isActive() const { return active; }
    void setActive(bool value) { active = value; }
    irr::core::stringc getServerName() const { return serverName; }
    void setServerName(const irr::core::stringc& name) { serverName = name; }

    // ---- map loading, static collision and the scene's own makers ----
    MapScene& getMapScene() const { return *mapScene; }

    irr::IrrlichtDevice* getDevice() const { return device; }
    // The tank parts' collision models and the map nodes' shaders, of the current device.
    CollisionModelStore& getCollisionModels() const { return *collisionModels; }
    ShaderMaterials& getShaderMaterials() const { return *shaderMaterials; }

private:
    friend class MatchEntities; // shows itself for exactly its life

    void construct();
    void showMatchEntities(MatchEntities* entities) { matchEntities = entities; }
    void useCaches(const DeviceCaches& caches);
    void updateTank(Tank& tank, irr::s32 elapsedMs, bool localHasTank);
    void deleteTanksWithBodies();

    irr::IrrlichtDevice* device;
    EngineRef<CollisionModelStore> collisionModels;
    EngineRef<ShaderMaterials> shaderMaterials;
    PlayerList players;
    std::vector<std::unique_ptr<Team>> teams;
    MatchEntities* matchEntities = nullptr; // the running match's, while it lives
    irr::core::stringc serverName;
    std::unique_ptr<physics::PhysicsWorld> physicsWorld;
    std::unique_ptr<Player> localPlayer;
    std::unique_ptr<Map> map;
    std::unique_ptr<Game> game;
    bool active = false;
    std::unique_ptr<MapScene> mapScene;
};
