#pragma once

#include "core/EngineRef.h"
#include "scene/ShaderMaterials.h"
#include "world/CollisionModelStore.h"
#include "world/DeviceCaches.h"
#include "world/Game.h"
#include "world/LandMine.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/PlayerList.h"
#include "world/PowerUp.h"
#include "world/Projectile.h"
#include "world/Team.h"

#include <aabbox3d.h>
#include <irrString.h>
#include <irrTypes.h>
#include <vector3d.h>

#include <functional>
#include <memory>
#include <vector>

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class IMetaTriangleSelector;
class ISceneNode;
class ITerrainSceneNode;
class SceneUserDataSerializer;
class CustomSceneNodeFactory;
} // namespace scene
} // namespace irr

namespace physics
{
class PhysicsWorld;
}

class MapLoader;
class VegetationLoader;

// Where a tank of a team may appear, as the map scene's user data lists it.
struct SpawnPosition
{
    irr::core::vector3df position;
    irr::s32 team = 0;
    irr::u32 reserved = 0; // read as 0, kept for the scene's round trip
};

// The one container of the client's game state: the players (the local one made here and
// kept for the whole life of the World), teams, fired projectiles, laid mines, power-up
// crates, the match settings, the current map with its static collision, and the physics
// world they all live in. The frame loop updates it once per frame; the network handlers
// add, change and remove its entries. Main thread only.
//
// Ownership: the teams, projectiles, land mines, power-ups, the map, the game, the physics
// world and the local player are owned. The player list owns each remote player it holds
// and borrows the local one, which is listed while connected (see PlayerList).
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

    // ---- projectiles, land mines, power-ups (looked up by their server instance ids) ----
    // Gives the projectile its physics body (from its node's mesh) and appends it.
    // A projectile without a mesh node, or a World without physics, is listed without body.
    Projectile* addProjectile(std::unique_ptr<Projectile> projectile);
    Projectile* getProjectile(irr::s32 id) const;
    // Takes the first occurrence out of the list and deletes it (its body goes to the
    // deletion queue). False when it is not listed: the World never deletes what it does
    // not own.
    bool removeProjectile(Projectile* projectile);
    const std::vector<std::unique_ptr<Projectile>>& getProjectiles() const { return projectiles; }

    LandMine* addLandMine(std::unique_ptr<LandMine> mine);
    LandMine* getLandMine(irr::s32 id) const;
    bool removeLandMine(LandMine* mine);
    const std::vector<std::unique_ptr<LandMine>>& getLandMines() const { return landMines; }

    PowerUp* addPowerUp(std::unique_ptr<PowerUp> powerUp);
    PowerUp* getPowerUp(irr::s32 id) const;
    bool removePowerUp(PowerUp* powerUp);
    const std::vector<std::unique_ptr<PowerUp>>& getPowerUps() const { return powerUps; }

    // Deletes every projectile and land mine whose owner is the player (a player leaving).
    void removeExplosivesOf(const Player* owner);
    // Deletes every projectile, land mine and power-up.
    void clearEntities();
    // Back to "no match": spawn list, map, entities, teams and every player but the local
    // one go; the local player loses its tank and its kill and death times; the physics
    // world is deleted (getPhysicsWorld() is null until setPhysicsWorld). Active is kept.
    void clear();

    // ---- physics ----
    physics::PhysicsWorld* getPhysicsWorld() const { return physicsWorld.get(); }
    // Replaces (and deletes) the physics world. Tanks and projectiles with a body of the old
    // world are deleted first, so nothing keeps a body of a world that is gone.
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

    std::vector<SpawnPosition> getSpawnPositions() const { return spawnPositions; }
    void addSpawnPosition(const SpawnPosition& spawn) { spawnPositions.push_back(spawn); }
    void clearSpawnPositions() { spawnPositions.clear(); }

    // ---- map loading and static collision ----
    // The safety rule for a map path that a server names: relative, no "..", inside the
    // working directory and a regular file.
    static bool isAllowedMapPath(const irr::core::stringc& path);
    // Unmounts every archive, takes the map (owned from now on) and builds it from its file.
    // False, with a log line, when the path is refused or the scene did not load; the map
    // stays set (without terrain) either way.
    bool loadMap(std::unique_ptr<Map> newMap);
    // Loads a ".map" archive or a bare scene file and builds collision, bounds and walls.
    bool createMap(const irr::core::stringc& path);
    // Static body, bounds and camera-collision selector of a terrain node.
    void createTerrainBody(irr::scene::ITerrainSceneNode* terrain);
    // The open-bottomed box around the terrain (its body is made with the scenery).
    void createInvisibleWalls(irr::scene::ITerrainSceneNode* terrain);

    // The terrain node's bounding box; (-1,-1,-1)..(1,1,1) while no terrain is loaded.
    const irr::core::aabbox3df& getTerrainBounds() const { return terrainBounds; }
    // Every static collision triangle of the map (camera collision). Not grabbed for the caller.
    irr::scene::IMetaTriangleSelector* getCollisionSelector() const { return collisionSelector.get(); }
    bool getAntialias() const { return antialias; }
    bool getAnisotropicFiltering() const { return anisotropicFiltering; }
    irr::scene::SceneUserDataSerializer* getSceneUserDataSerializer() const { return userDataSerializer.get(); }
    // Makes the map scenes' trees, water, clouds and decal placeholders.
    irr::scene::CustomSceneNodeFactory* getSceneNodeFactory() const { return nodeFactory.get(); }
    // The vegetation catalogue and its placement; attachToDevice reads it again on the new
    // device, since its entries borrow the device's caches.
    VegetationLoader* getVegetationLoader() const { return vegetationLoader.get(); }
    irr::IrrlichtDevice* getDevice() const { return device; }
    // The tank parts' collision models and the map nodes' shaders, of the current device.
    CollisionModelStore& getCollisionModels() const { return *collisionModels; }
    ShaderMaterials& getShaderMaterials() const { return *shaderMaterials; }

private:
    friend class MapLoader; // fills bounds, flags, selector while building a map

    void construct();
    void useCaches(const DeviceCaches& caches);
    EngineRef<irr::scene::CustomSceneNodeFactory> makeSceneNodeFactory() const;
    void updateTank(Tank& tank, irr::s32 elapsedMs, bool localHasTank);
    void deleteTanksWithBodies();
    void resetSceneLighting();
    void replaceCollisionSelector();

    irr::IrrlichtDevice* device;
    EngineRef<CollisionModelStore> collisionModels;
    EngineRef<ShaderMaterials> shaderMaterials;
    PlayerList players;
    std::vector<std::unique_ptr<Team>> teams;
    std::vector<std::unique_ptr<Projectile>> projectiles;
    std::vector<std::unique_ptr<LandMine>> landMines;
    std::vector<std::unique_ptr<PowerUp>> powerUps;
    irr::core::stringc serverName;
    irr::core::aabbox3df terrainBounds;
    std::unique_ptr<physics::PhysicsWorld> physicsWorld;
    std::unique_ptr<Player> localPlayer;
    std::unique_ptr<Map> map;
    std::unique_ptr<Game> game;
    bool active = false;
    bool antialias = false;
    bool anisotropicFiltering = false;
    std::vector<SpawnPosition> spawnPositions;
    EngineRef<irr::scene::IMetaTriangleSelector> collisionSelector;
    std::unique_ptr<VegetationLoader> vegetationLoader;
    std::unique_ptr<irr::scene::SceneUserDataSerializer> userDataSerializer;
    EngineRef<irr::scene::CustomSceneNodeFactory> nodeFactory;
    std::unique_ptr<MapLoader> mapLoader;
};
