#include "world/MapLoader.h"

#include "core/Logger.h"
#include "core/MD5.h"
#include "core/RendererName.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "platform/physics/BvhTriangleMeshShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriangleBvh.h"
#include "scene/CBatchingMesh.h"
#include "scene/CheckedImageLoader.h"
#include "scene/CustomSceneNodeFactory.h"
#include "scene/TreePictureTarget.h"
#include "scene/TreeSceneNode.h"
#include "world/CheckedMeshLoader.h"
#include "world/MapArchiveCheck.h"
#include "world/SceneUserDataSerializer.h"
#include "world/SceneXmlCheck.h"
#include "world/UnavailableNodeTypeFactory.h"
#include "world/VegetationLoader.h"
#include "world/World.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <CDynamicMeshBuffer.h>
#include <irrlicht.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

using irr::core::stringc;
using irr::core::vector3df;
namespace fs = std::filesystem;

namespace
{
// Collision groups and masks of the static bodies (see the tank, wreck and wheel filters).
constexpr int kTerrainGroup = 4;
constexpr int kSceneryGroup = 2;
constexpr int kStaticMask = 8 | 16 | 32 | 64;
constexpr int kWallGroup = 256;
constexpr int kWallMask = 8 | 16 | 32;
constexpr irr::s32 kOctreeMinimalPolysPerNode = 32;

// Whole seconds of the wall clock, as the timing lines report them.
long long nowSec()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

bool hasExtension(const stringc& path, const char* extension)
{
    irr::s32 dot = path.findLast('.');
    if (dot < 0)
        return false;
    return path.subString(dot + 1, path.size() - dot - 1).equals_ignore_case(extension);
}

void updateAbsolutePositions(irr::scene::ISceneNode* node)
{
    node->updateAbsolutePosition();
    for (irr::scene::ISceneNode* child : node->getChildren())
        updateAbsolutePositions(child);
}

// The folder a map path must stay in: the media folder for a path into it, else the
// working folder.
fs::path allowedRootOf(const fs::path& requested)
{
    for (const fs::path& part : requested)
        if (part != ".")
            return part == "media" ? fs::path("media") : fs::path(".");
    return fs::path(".");
}

// A static body that never moves and is never simulated.
void makeStatic(physics::RigidBody* body)
{
    if (body)
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
}
} // namespace

MapLoader::MapLoader(World& world) : world(world)
{
    useNodeTypeReport();
}

MapLoader::~MapLoader() = default;

// One reporting factory per scene manager: a scene manager cannot unregister a factory, so a
// later World (or a loader after a device restart) reuses the one already there.
void MapLoader::useNodeTypeReport()
{
    irr::scene::ISceneManager* scene = world.getDevice()->getSceneManager();
    UnavailableNodeTypeFactory* found = nullptr;
    for (irr::u32 f = 0; f < scene->getRegisteredSceneNodeFactoryCount() && !found; ++f)
        found = dynamic_cast<UnavailableNodeTypeFactory*>(scene->getSceneNodeFactory(f));
    if (found)
    {
        unavailableTypes = shareRef(found);
        return;
    }
    unavailableTypes = adoptRef(new UnavailableNodeTypeFactory(scene));
    scene->registerSceneNodeFactory(unavailableTypes.get());
}

bool MapLoader::isAllowedMapPath(const stringc& path)
{
    const fs::path requested(path.c_str());
    if (path.empty() || requested.is_absolute() || requested.has_root_path())
        return false;
    for (const fs::path& part : requested)
        if (part == "..")
            return false;
    std::error_code error;
    const fs::path workingFolder = fs::current_path(error);
    if (error)
        return false;
    // Packagers install the media tree elsewhere and link it: a path into it must stay
    // inside where the tree really is, the rest inside the working folder.
    const fs::path base = fs::canonical(workingFolder / allowedRootOf(requested), error);
    if (error)
        return false;
    // Symbolic links are followed: the file itself must lie under its base.
    const fs::path target = fs::canonical(workingFolder / requested, error);
    if (error || !fs::is_regular_file(target, error))
        return false;
    auto mismatch = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return mismatch.first == base.end();
}

void MapLoader::unmountArchives()
{
    irr::io::IFileSystem* files = world.getDevice()->getFileSystem();
    for (irr::u32 i = files->getFileArchiveCount(); i-- > 0;)
    {
        irr::io::IFileArchive* archive = files->getFileArchive(i);
        Logger::getInstance().logf(0, "archive %d: %s", int(i), archive->getFileList()->getPath().c_str());
        files->removeFileArchive(i);
    }
}

bool MapLoader::loadMap(std::unique_ptr<Map> map)
{
    unmountArchives();
    world.setMap(std::move(map));
    Map* current = world.getMap();
    if (!current)
        return false;
    if (!isAllowedMapPath(current->getFileName()))
    {
        Logger::getInstance().logf(1, "Map path refused: '%s'", current->getFileName().c_str());
        world.getMapScene().terrainBounds = irr::core::aabbox3df(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f);
        return false;
    }
    return createMap(current->getFileName());
}

void MapLoader::prepareScene()
{
    // Whoever made the device, a map's images and meshes pass the gates; each map's refused
    // files get their lines.
    if (CheckedImageLoader* images = CheckedImageLoader::installOn(world.getDevice()->getVideoDriver()))
        images->forgetReportedFiles();
    if (CheckedMeshLoader* meshes = CheckedMeshLoader::installOn(world.getDevice()->getSceneManager()))
        meshes->forgetReportedFiles();
    world.getMapScene().resetSceneLighting();
    useNodeTypeReport();
    unavailableTypes->beginScene();
    registerNodeFactory();
    world.getMapScene().replaceCollisionSelector();
    world.getDevice()->getVideoDriver()->removeAllOcclusionQueries();
}

// The map archive is mounted and its first ".irr" entry is the scene; a bare scene path is
// loaded as it is. A map file that fails its check, does not mount or holds no scene yields
// no scene file. The engine's readers never see a file the checks refused.
MapLoader::SceneFile MapLoader::findScene(const stringc& path)
{
    SceneFile scene;
    if (!hasExtension(path, "map"))
    {
        if (std::optional<std::string> problem = SceneXmlCheck::findSceneProblemInFile(path.c_str()))
        {
            Logger::getInstance().logf(1, "Could not load the map scene '%s': %s", path.c_str(), problem->c_str());
            return scene;
        }
        scene.found = true;
        scene.path = path;
        return scene;
    }
    irr::io::IFileArchive* archive = mountArchive(path);
    if (!archive)
        return scene;
    if (Map* map = world.getMap())
        map->setHash(getFileHash(path));
    const irr::io::IFileList* list = archive->getFileList();
    for (irr::u32 i = 0; i < list->getFileCount() && !scene.found; ++i)
    {
        stringc fullName = list->getFullFileName(i);
        if (list->isDirectory(i) || !hasExtension(fullName, "irr"))
            continue;
        Logger::getInstance().logf(0, "found irrscene file: '%s'", fullName.c_str());
        stringc directory = fullName;
        directory.replace(list->getFileName(i), "");
        if (Map* map = world.getMap())
            map->setScenePath(directory);
        scene.found = true;
        scene.path = fullName;
    }
    if (!scene.found)
        Logger::getInstance().logf(1, "Map archive '%s' holds no scene", path.c_str());
    return scene;
}

// Mounted only after the archive passed its check; null, with a log line, otherwise.
irr::io::IFileArchive* MapLoader::mountArchive(const stringc& path)
{
    if (std::optional<std::string> problem = MapArchiveCheck::findProblem(path.c_str()))
    {
        Logger::getInstance().logf(1, "Could not open map archive '%s': %s", path.c_str(), problem->c_str());
        return nullptr;
    }
    irr::io::IFileArchive* archive = nullptr;
    irr::io::IFileSystem* files = world.getDevice()->getFileSystem();
    if (!files->addFileArchive(path, true, false, irr::io::EFAT_ZIP, "", &archive) || !archive)
    {
        Logger::getInstance().logf(1, "Could not open map archive '%s'", path.c_str());
        return nullptr;
    }
    return archive;
}

// The engine's caches keep a map's meshes and textures by file name, for the next visit of
// the same map, whichever maps came between. Another map file whose folder has the same name (two makers' maps, or a map
// and its next version) must not be shown the last one's, nor a refused file's stand-in: the
// caches forget every name in the folder first.
void MapLoader::forgetFilesOfAnotherMapFile()
{
    const Map* map = world.getMap();
    std::string folder = map ? map->getScenePath().c_str() : "";
    std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (folder.empty())
        return;
    const auto cached = cachedMapFiles.find(folder);
    if (cached != cachedMapFiles.end() && !mapFileKey.empty() && cached->second == mapFileKey)
        return;
    if (cachedMapFiles.size() >= kMaxCachedMapFolders)
        cachedMapFiles.clear();
    cachedMapFiles[folder] = mapFileKey;
    const auto inFolder = [&folder](const irr::io::path& name) {
        stringc lowered(name);
        lowered.make_lower();
        return lowered.size() >= folder.size() && std::string(lowered.c_str()).compare(0, folder.size(), folder) == 0;
    };
    irr::scene::IMeshCache* meshes = world.getDevice()->getSceneManager()->getMeshCache();
    for (irr::u32 i = meshes->getMeshCount(); i-- > 0;)
        if (inFolder(meshes->getMeshName(i).getPath()))
            meshes->removeMesh(meshes->getMeshByIndex(i));
    irr::video::IVideoDriver* driver = world.getDevice()->getVideoDriver();
    for (irr::u32 i = driver->getTextureCount(); i-- > 0;)
        if (irr::video::ITexture* texture = driver->getTextureByIndex(i); inFolder(texture->getName().getPath()))
            driver->removeTexture(texture);
}

// The map nodes' factory, registered again before each map: after a device restart the
// scene manager is a new one.
void MapLoader::registerNodeFactory()
{
    if (irr::scene::CustomSceneNodeFactory* factory = world.getMapScene().getSceneNodeFactory())
        factory->registerWith(world.getDevice()->getSceneManager());
}

void MapLoader::readSettings()
{
    ScopedSettings settings;
    treeDistance = kTreeDistanceWithoutSettings;
    vegetationQuality = settings ? getValueAsInt(*settings, Setting::kVegetationLod) : 0;
    if (!settings)
        return;
    readTreeSettings(*settings);
    world.getMapScene().antialias = getValueAsBool(*settings, Setting::kAntialias);
    world.getMapScene().anisotropicFiltering = getValueAsBool(*settings, Setting::kAnisotropicFiltering);
    // A CPU rasteriser's anisotropic filter can spend seconds, or for ever, on one frame of
    // ground seen at a grazing angle from a tank's turret: there the game would freeze.
    const std::string renderer = rendererName(world.getDevice()->getVideoDriver());
    if (world.getMapScene().anisotropicFiltering && isSoftwareRenderer(renderer))
    {
        Logger::getInstance().logf(1, "Anisotropic filtering is left off on the software renderer '%s'",
                                   renderer.c_str());
        world.getMapScene().anisotropicFiltering = false;
    }
}

// The distance from which trees are drawn as pictures (the default's when the key is
// missing), and the water-reflection switch the factory keeps.
void MapLoader::readTreeSettings(const irr::io::IrrIni& settings)
{
    treeDistance = irr::f32(getValueOrDefaultAsInt(settings, Setting::kTreeDetailDistance));
    if (irr::scene::CustomSceneNodeFactory* factory = world.getMapScene().getSceneNodeFactory())
        factory->WaterReflection = getValueAsBool(settings, Setting::kWaterReflection);
}

// Cloud layers blend by their vertex and texture alpha.
void MapLoader::fixClouds()
{
    irr::scene::ISceneManager* scene = world.getDevice()->getSceneManager();
    irr::core::array<irr::scene::ISceneNode*> clouds;
    scene->getSceneNodesFromType(irr::scene::ESCENE_NODE_TYPE(MAKE_IRR_ID('c', 'l', 'o', 'u')), clouds);
    const irr::f32 blend = irr::video::pack_textureBlendFunc(
        irr::video::EBF_SRC_ALPHA, irr::video::EBF_ONE_MINUS_SRC_ALPHA, irr::video::EMFN_MODULATE_1X,
        irr::video::EAS_VERTEX_COLOR | irr::video::EAS_TEXTURE);
    for (irr::u32 i = 0; i < clouds.size(); ++i)
        if (clouds[i]->getMaterialCount() > 0)
            clouds[i]->getMaterial(0).MaterialTypeParam = blend;
}

void MapLoader::applyFiltering(irr::scene::ISceneNode* node) const
{
    for (irr::u32 m = 0; m < node->getMaterialCount(); ++m)
    {
        irr::video::SMaterial& material = node->getMaterial(m);
        if (world.getMapScene().antialias)
            material.AntiAliasing = irr::video::EAAM_SIMPLE;
        if (world.getMapScene().anisotropicFiltering)
            for (irr::u32 layer = 0; layer < 4; ++layer)
            {
                material.TextureLayer[layer].AnisotropicFilter = 255;
                material.TextureLayer[layer].TrilinearFilter = true;
            }
    }
}

void MapLoader::buildTerrain()
{
    irr::scene::ISceneNode* node = world.getDevice()->getSceneManager()->getSceneNodeFromName("terrain");
    if (!node)
        return;
    if (node->getType() != irr::scene::ESNT_TERRAIN)
    {
        Logger::getInstance().log(1, "The map's node \"terrain\" is not a terrain: no terrain collision");
        return;
    }
    auto* terrain = static_cast<irr::scene::ITerrainSceneNode*>(node);
    createTerrainBody(terrain);
    createInvisibleWalls(terrain);
    applyFiltering(terrain);
}

bool MapLoader::createMap(const stringc& path)
{
    Logger& log = Logger::getInstance();
    log.log(1, "Creating map..");
    const long long t0 = nowSec();
    prepareScene();
    const SceneFile scene = findScene(path);
    const Map* map = world.getMap();
    mapFileKey = scene.found && map && !map->getHash().empty()
                     ? std::string(map->getHash().c_str()) + "|" + map->getScenePath().c_str()
                     : std::string();
    forgetFilesOfAnotherMapFile();
    const long long t1 = nowSec();
    readSettings();
    world.getMapScene().terrainBounds = irr::core::aabbox3df(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f);
    setVegetationQuality(vegetationQuality);
    world.getMapScene().clearSpawnPositions();
    const long long t2 = nowSec();
    irr::scene::ISceneManager* sceneManager = world.getDevice()->getSceneManager();
    if (!scene.found || !sceneManager->loadScene(scene.path, world.getMapScene().getSceneUserDataSerializer()))
    {
        if (scene.found)
            log.logf(1, "Could not load the map scene '%s'", scene.path.c_str());
        log.log(1, "The map has no terrain");
        return false;
    }
    const long long t3 = nowSec();
    updateAbsolutePositions(sceneManager->getRootSceneNode());
    fixClouds();
    const long long t4 = nowSec();
    buildTerrain();
    const long long t5 = nowSec();
    plantVegetation();
    const long long t6 = nowSec();
    EngineRef<irr::scene::CBatchingMesh> batch = buildScenery();
    const long long t7 = nowSec();
    createSceneryOctree(*batch);
    batch.reset();
    const long long t8 = nowSec();
    log.log(0, "Creating map: ");
    log.logf(0, "- get Directory: %d sec", int(t1 - t0));
    log.logf(0, "- load INI: %d sec", int(t2 - t1));
    log.logf(0, "- loadScene(): %d sec", int(t3 - t2));
    log.logf(0, "- fix Clouds: %d sec", int(t4 - t3));
    log.logf(0, "- Terrain: %d sec", int(t5 - t4));
    log.logf(0, "- Vegetation: %d sec", int(t6 - t5));
    log.logf(0, "- Create collision: %d sec", int(t7 - t6));
    log.logf(0, "- Create octree: %d sec", int(t8 - t7));
    log.logf(0, "Total: %d sec", int(t8 - t0));
    log.log(1, "Finished creating new map");
    world.getMapScene().logMemory("when the map was created");
    return true;
}

// Every mesh and tree node becomes a static body; all but the walls and the water also go
// into one batched mesh, returned for the scenery's camera collision.
EngineRef<irr::scene::CBatchingMesh> MapLoader::buildScenery()
{
    irr::scene::ISceneManager* scene = world.getDevice()->getSceneManager();
    EngineRef<irr::scene::CBatchingMesh> batch = adoptRef(new irr::scene::CBatchingMesh());
    irr::core::array<irr::scene::ISceneNode*> nodes;
    scene->getSceneNodesFromType(irr::scene::ESNT_MESH, nodes);
    irr::core::array<irr::scene::ISceneNode*> trees;
    scene->getSceneNodesFromType(irr::scene::ESNT_TREE, trees);
    const irr::u32 firstTree = nodes.size();
    std::vector<EngineRef<irr::scene::TreeSceneNode>> grown;
    for (irr::u32 i = 0; i < trees.size(); ++i)
    {
        nodes.push_back(trees[i]);
        grown.push_back(shareRef(static_cast<irr::scene::TreeSceneNode*>(trees[i])));
    }
    {
        // The trees' pictures are all taken in one render target.
        const irr::scene::TreePictureTarget pictures(trees.empty() ? nullptr : world.getDevice()->getVideoDriver());
        for (irr::u32 i = 0; i < nodes.size(); ++i)
            addScenery(static_cast<irr::scene::IMeshSceneNode*>(nodes[i]), *batch, i - firstTree);
    }
    keptTrees.keep(mapFileKey, std::move(grown));
    return batch;
}

// One octree selector over the whole batched scenery, instead of one selector per node.
void MapLoader::createSceneryOctree(irr::scene::CBatchingMesh& batch)
{
    irr::scene::ISceneManager* scene = world.getDevice()->getSceneManager();
    batch.recalculateBoundingBox();
    batch.finalize();
    irr::scene::ISceneNode* holder = scene->addEmptySceneNode(scene->getRootSceneNode(), -1);
    EngineRef<irr::scene::ITriangleSelector> octree =
        adoptRef(scene->createOctreeTriangleSelector(&batch, holder, kOctreeMinimalPolysPerNode));
    if (octree)
        world.getMapScene().collisionSelector->addTriangleSelector(octree.get());
}

// A tree's index among the map's trees (unused for other nodes) finds its kept pictures.
void MapLoader::addScenery(irr::scene::IMeshSceneNode* node, irr::scene::CBatchingMesh& batch, size_t treeIndex)
{
    irr::scene::IMesh* mesh = node->getMesh();
    if (!mesh)
        return;
    applyFiltering(node);
    if (node->getType() == irr::scene::ESNT_TREE)
        prepareTree(static_cast<irr::scene::TreeSceneNode*>(node), treeIndex);
    const stringc name = node->getName();
    if (name == "realistic_water")
        return;
    const bool wall = name == "invisible_wall";
    if (physics::PhysicsWorld* physicsWorld = world.getPhysicsWorld())
    {
        auto shape = physics::BvhTriangleMeshShape::create(node, mesh, 0.f);
        if (shape)
            makeStatic(wall ? physicsWorld->addRigidBody(std::move(shape), kWallGroup, kWallMask)
                            : physicsWorld->addRigidBody(std::move(shape), kSceneryGroup, kStaticMask));
    }
    if (!wall)
        batch.addMeshMatrix(mesh, node->getAbsoluteTransformation());
}

// Near the camera the detailed tree, up to the tree distance the reduced one, beyond it the
// pictures: those of the same tree on the last join of this map, else taken now.
void MapLoader::prepareTree(irr::scene::TreeSceneNode* tree, size_t index) const
{
    tree->FarDistance = treeDistance;
    tree->NearDistance = std::min(treeDistance, treeDistance * 0.25f);
    if (!keptTrees.handTo(mapFileKey, index, *tree))
        tree->createImposters();
}

void MapLoader::forgetKeptMap()
{
    keptTrees.forget();
    terrainKey.clear();
    terrainBvh.reset();
    if (VegetationLoader* loader = world.getMapScene().getVegetationLoader())
        loader->forgetPlanting();
}

void MapLoader::createTerrainBody(irr::scene::ITerrainSceneNode* terrain)
{
    if (!terrain)
        return;
    world.getMapScene().terrainBounds = terrain->getBoundingBox();
    physics::PhysicsWorld* physicsWorld = world.getPhysicsWorld();
    // A terrain without triangles is logged once, where its hierarchy would be built.
    std::shared_ptr<const physics::TriangleBvh> bvh = terrainBvhOf(terrain);
    auto shape = bvh ? physics::BvhTriangleMeshShape::fromBvh(terrain, std::move(bvh)) : nullptr;
    if (physicsWorld && shape)
    {
        // The body stands at the terrain's position, unrotated: the triangles carry the scale.
        physics::RigidBody* body = physicsWorld->addRigidBody(std::move(shape), kTerrainGroup, kStaticMask);
        irr::core::matrix4 place;
        place.setTranslation(terrain->getAbsolutePosition());
        if (body)
            body->setWorldTransform(place);
    }
    irr::scene::ISceneManager* scene = world.getDevice()->getSceneManager();
    EngineRef<irr::scene::ITriangleSelector> selector = adoptRef(scene->createTerrainTriangleSelector(terrain, 0));
    terrain->setTriangleSelector(selector.get());
    world.getMapScene().collisionSelector->addTriangleSelector(selector.get());
}

// The terrain's full-detail triangles, in world scale.
std::unique_ptr<btTriangleMesh> MapLoader::terrainTriangles(irr::scene::ITerrainSceneNode* terrain)
{
    irr::scene::CDynamicMeshBuffer buffer(irr::video::EVT_2TCOORDS, irr::video::EIT_32BIT);
    terrain->getMeshBufferForLOD(buffer, 0);
    const vector3df scale = terrain->getScale();
    const irr::u32 vertexCount = buffer.getVertexBuffer().size();
    const irr::scene::IIndexBuffer& indices = buffer.getIndexBuffer();
    auto triangles = std::make_unique<btTriangleMesh>(true, true);
    for (irr::u32 i = 0; i + 2 < indices.size(); i += 3)
    {
        irr::u32 a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        auto corner = [&](irr::u32 index) {
            vector3df p = buffer.getVertexBuffer()[index].Pos * scale;
            return btVector3(p.X, p.Y, p.Z);
        };
        triangles->addTriangle(corner(a), corner(b), corner(c), false);
    }
    return triangles;
}

// The terrain's triangles with their hierarchy: those of the last join when it was the same
// map file with a terrain of the same size and scale, else built now and kept for the next
// join of this map. The digest of the map's archive covers its height map and the scene's
// terrain attributes, which make the triangles.
std::shared_ptr<const physics::TriangleBvh> MapLoader::terrainBvhOf(irr::scene::ITerrainSceneNode* terrain)
{
    std::string key;
    if (!mapFileKey.empty())
    {
        const vector3df scale = terrain->getScale();
        const irr::core::aabbox3df box = terrain->getBoundingBox();
        const irr::scene::IMesh* mesh = terrain->getMesh();
        const irr::u32 vertices = mesh && mesh->getMeshBufferCount() > 0 ? mesh->getMeshBuffer(0)->getVertexCount() : 0;
        char shape[256];
        std::snprintf(shape, sizeof shape, "|%a %a %a|%u|%a %a %a %a %a %a", scale.X, scale.Y, scale.Z, vertices,
                      box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z, box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z);
        key = mapFileKey + shape;
    }
    if (!key.empty() && key == terrainKey && terrainBvh)
        return terrainBvh;
    std::shared_ptr<const physics::TriangleBvh> bvh = physics::TriangleBvh::build(terrainTriangles(terrain), "terrain");
    terrainKey = bvh ? key : std::string();
    terrainBvh = terrainKey.empty() ? nullptr : bvh;
    return bvh;
}

// A box around the terrain, open at the bottom, its faces turned inwards: it keeps tanks
// and wrecks on the map.
void MapLoader::createInvisibleWalls(irr::scene::ITerrainSceneNode* terrain)
{
    if (!terrain)
        return;
    vector3df corners[8];
    terrain->getBoundingBox().getEdges(corners);
    EngineRef<irr::scene::SMeshBuffer> buffer = adoptRef(new irr::scene::SMeshBuffer());
    for (const vector3df& corner : corners)
        buffer->Vertices.push_back(irr::video::S3DVertex(
            corner, vector3df(0.f, 0.f, 0.f), irr::video::SColor(0, 255, 255, 255), irr::core::vector2df(0.f, 0.f)));
    static const irr::u16 faces[] = {3, 0, 2, 3, 1, 0, 3, 2, 7, 7, 2, 6, 7, 6, 4,
                                     5, 7, 4, 5, 4, 0, 5, 0, 1, 1, 3, 7, 1, 7, 5};
    for (irr::u16 index : faces)
        buffer->Indices.push_back(index);
    buffer->recalculateBoundingBox();
    EngineRef<irr::scene::SMesh> mesh = adoptRef(new irr::scene::SMesh());
    mesh->addMeshBuffer(buffer.get());
    mesh->recalculateBoundingBox();
    irr::scene::ISceneManager* scene = world.getDevice()->getSceneManager();
    scene->getMeshManipulator()->recalculateNormals(mesh.get(), false);
    scene->getMeshManipulator()->flipSurfaces(mesh.get());
    irr::scene::IMeshSceneNode* node = scene->addMeshSceneNode(mesh.get(), scene->getRootSceneNode(), -1);
    node->setName("invisible_wall");
    node->setVisible(false);
    node->updateAbsolutePosition();
    EngineRef<irr::scene::ITriangleSelector> selector = adoptRef(scene->createTriangleSelector(mesh.get(), node));
    world.getMapScene().collisionSelector->addTriangleSelector(selector.get());
}
