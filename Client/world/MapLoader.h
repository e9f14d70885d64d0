#pragma once

#include "core/EngineRef.h"
#include "world/KeptTreePictures.h"

#include <irrString.h>
#include <irrTypes.h>

#include <map>
#include <memory>
#include <string>

namespace irr
{
namespace io
{
class IFileArchive;
class IrrIni;
} // namespace io
namespace scene
{
class CBatchingMesh;
class IMeshSceneNode;
class ISceneNode;
class TreeSceneNode;
class ITerrainSceneNode;
} // namespace scene
} // namespace irr

namespace physics
{
class TriangleBvh;
} // namespace physics

class btTriangleMesh;
class Map;
class UnavailableNodeTypeFactory;
class VegetationLoader;
class World;

// Builds a map for the World: mounts the map archive, loads its scene with the map's user
// data, and makes the static collision the game needs from the loaded nodes (terrain body
// and bounds, invisible walls, scenery bodies, the camera's collision selector).
// Owned by the World's MapScene; main thread only.
class MapLoader
{
public:
    explicit MapLoader(World& world);
    ~MapLoader();
    MapLoader(const MapLoader&) = delete;
    MapLoader& operator=(const MapLoader&) = delete;

    // Relative, free of "..", a regular file, and really inside the working directory or,
    // for a path into "media", inside where the media folder really is (it may be a link).
    static bool isAllowedMapPath(const irr::core::stringc& path);

    bool loadMap(std::unique_ptr<Map> map);
    bool createMap(const irr::core::stringc& path);
    void createTerrainBody(irr::scene::ITerrainSceneNode* terrain);
    void createInvisibleWalls(irr::scene::ITerrainSceneNode* terrain);
    // Lets go of what is kept of the last map for its next join: its trees with their
    // pictures, its planted vegetation, its terrain's collision triangles. Before the
    // device goes, and for a first join.
    void forgetKeptMap();

private:
    struct SceneFile
    {
        bool found = false;
        irr::core::stringc path;
    };

    void useNodeTypeReport();
    void prepareScene();
    void forgetFilesOfAnotherMapFile();
    void unmountArchives();
    SceneFile findScene(const irr::core::stringc& path);
    irr::io::IFileArchive* mountArchive(const irr::core::stringc& path);
    void readSettings();
    void registerNodeFactory();
    void readTreeSettings(const irr::io::IrrIni& settings);
    void fixClouds();
    void buildTerrain();
    static std::unique_ptr<btTriangleMesh> terrainTriangles(irr::scene::ITerrainSceneNode* terrain);
    std::shared_ptr<const physics::TriangleBvh> terrainBvhOf(irr::scene::ITerrainSceneNode* terrain);
    void applyFiltering(irr::scene::ISceneNode* node) const;
    EngineRef<irr::scene::CBatchingMesh> buildScenery();
    void createSceneryOctree(irr::scene::CBatchingMesh& batch);
    void addScenery(irr::scene::IMeshSceneNode* node, irr::scene::CBatchingMesh& batch, size_t treeIndex);
    void prepareTree(irr::scene::TreeSceneNode* tree, size_t index) const;
    // Vegetation (MapLoaderVegetation.cpp): quality and patch size, then the planting (the
    // last map's put back, or from the map's files).
    void setVegetationQuality(irr::s32 quality);
    void plantVegetation();
    void plantFromMapFiles(VegetationLoader& loader, irr::scene::ITerrainSceneNode* terrain);

    World& world;
    irr::s32 vegetationQuality = 0; // "vegetation_LOD" of the settings; 0 means none
    EngineRef<UnavailableNodeTypeFactory> unavailableTypes; // its scene manager holds it too
    // Settings that cannot be opened draw trees in full up to this distance.
    static constexpr irr::f32 kTreeDistanceWithoutSettings = 300.f;
    irr::f32 treeDistance = kTreeDistanceWithoutSettings;
    // The map file being built: its archive's digest and scene folder (empty: not a map
    // archive, nothing is kept for it). What is kept of the last map is its own only.
    std::string mapFileKey;
    // For each map folder the player joined, the map file whose meshes and textures the
    // engine's caches may hold under its names. Bounded: a folder forgotten is one whose
    // names are let go at its next join.
    std::map<std::string, std::string> cachedMapFiles;
    static constexpr std::size_t kMaxCachedMapFolders = 256;
    KeptTreePictures keptTrees;
    // The last terrain's collision triangles and their hierarchy, under the map file and
    // terrain they were built for (empty: none kept).
    std::string terrainKey;
    std::shared_ptr<const physics::TriangleBvh> terrainBvh;
};
