#pragma once

#include "core/EngineRef.h"

#include <aabbox3d.h>
#include <irrString.h>
#include <irrTypes.h>
#include <vector3d.h>

#include <memory>
#include <vector>

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class IMetaTriangleSelector;
class ITerrainSceneNode;
class SceneUserDataSerializer;
class CustomSceneNodeFactory;
} // namespace scene
} // namespace irr

class Map;
class MapLoader;
class VegetationLoader;
class World;

// Where a tank of a team may appear, as the map scene's user data lists it.
struct SpawnPosition
{
    irr::core::vector3df position;
    irr::s32 team = 0;
    irr::u32 reserved = 0; // read as 0, kept for the scene's round trip
};

// The World's part that loads a map into the scene and keeps what the scene gave: the
// terrain's bounds, the static collision the camera uses, the spawn list, the filtering
// flags of the map's settings, and the makers of the map scenes' own nodes (the scene
// user data reader, the node factory, the vegetation loader). Owned by the World for its
// whole life; its engine objects are made again on a new device. Main thread only.
class MapScene
{
public:
    // Made by the World on its device, with the World's caches.
    explicit MapScene(World& world);
    ~MapScene();
    MapScene(const MapScene&) = delete;
    MapScene& operator=(const MapScene&) = delete;

    // The safety rule for a map path that a server names: relative, no "..", inside the
    // working directory and a regular file.
    static bool isAllowedMapPath(const irr::core::stringc& path);
    // Unmounts every archive, takes the map (owned by the World from now on) and builds it
    // from its file. False, with a log line, when the path is refused or the scene did not
    // load; the map stays set (without terrain) either way.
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

    std::vector<SpawnPosition> getSpawnPositions() const { return spawnPositions; }
    void addSpawnPosition(const SpawnPosition& spawn) { spawnPositions.push_back(spawn); }
    void clearSpawnPositions() { spawnPositions.clear(); }
    // The scene is cleared: its spawn positions go, and so does the collision selector,
    // whose selectors point at nodes they do not hold (an empty one until the next map).
    void forgetScene();
    // Before the next map (or the menus): the scene's nodes go, forgotten as above, and so
    // does what the video driver kept of them.
    void clearScene();
    // Once a map's scene and physics world went: the heap they freed goes back to the system,
    // and a line says what the caches and the heap hold then.
    void returnFreedMemory() const;
    // One line of what the caches hold and the heap in use at that moment of a map: a
    // visit to the same map again must not add to them.
    void logMemory(const char* moment) const;

    // Before the engine device is closed: the collision selector and the node factory,
    // made by the device, go.
    void releaseDevice();
    // Lets go of what is kept of the last map for its next join (see MapLoader).
    void forgetKeptMap();
    // After the new device is made: the scene's lighting, the selector, the factory and the
    // vegetation catalogue again, on the World's device.
    void attachToDevice();

private:
    friend class MapLoader; // fills bounds, flags, selector while building a map

    EngineRef<irr::scene::CustomSceneNodeFactory> makeSceneNodeFactory() const;
    void resetSceneLighting();
    void replaceCollisionSelector();

    World& world;
    irr::core::aabbox3df terrainBounds;
    bool antialias = false;
    bool anisotropicFiltering = false;
    std::vector<SpawnPosition> spawnPositions;
    EngineRef<irr::scene::IMetaTriangleSelector> collisionSelector;
    std::unique_ptr<VegetationLoader> vegetationLoader;
    std::unique_ptr<irr::scene::SceneUserDataSerializer> userDataSerializer;
    EngineRef<irr::scene::CustomSceneNodeFactory> nodeFactory;
    std::unique_ptr<MapLoader> mapLoader;
};
