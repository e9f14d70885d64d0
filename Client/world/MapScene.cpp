#include "world/MapScene.h"

#include "core/Logger.h"
#include "scene/CustomSceneNodeFactory.h"
#include "world/Map.h"
#include "world/MapLoader.h"
#include "world/SceneUserDataSerializer.h"
#include "world/VegetationLoader.h"
#include "world/World.h"

#include <irrlicht.h>
#include <malloc.h>

MapScene::MapScene(World& world) : world(world), terrainBounds(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
{
    resetSceneLighting();
    vegetationLoader = std::make_unique<VegetationLoader>(world.getDevice(), VegetationLoader::kDefinitionsPath);
    replaceCollisionSelector();
    userDataSerializer = std::make_unique<irr::scene::SceneUserDataSerializer>(&world);
    nodeFactory = makeSceneNodeFactory();
    mapLoader = std::make_unique<MapLoader>(world);
}

// The loader (and its node factory) and the serializer go before the state they fill.
MapScene::~MapScene()
{
    nodeFactory.reset();
    mapLoader.reset();
    userDataSerializer.reset();
    vegetationLoader.reset();
    collisionSelector.reset();
}

// The scene manager keeps every factory registered with it for its whole life: a World on
// a scene manager that already has the map nodes' factory shares that one (and its tree
// designs) rather than adding another.
EngineRef<irr::scene::CustomSceneNodeFactory> MapScene::makeSceneNodeFactory() const
{
    irr::IrrlichtDevice* device = world.getDevice();
    irr::scene::ISceneManager* scene = device->getSceneManager();
    for (irr::u32 f = 0; f < scene->getRegisteredSceneNodeFactoryCount(); ++f)
        if (auto* found = dynamic_cast<irr::scene::CustomSceneNodeFactory*>(scene->getSceneNodeFactory(f)))
            return shareRef(found);
    EngineRef<irr::scene::CustomSceneNodeFactory> factory =
        adoptRef(new irr::scene::CustomSceneNodeFactory(device->getFileSystem(), world.getShaderMaterials()));
    factory->registerWith(scene);
    return factory;
}

void MapScene::releaseDevice()
{
    nodeFactory.reset();
    collisionSelector.reset();
    // What is kept of the last map, and the catalogue's meshes, belong to the old device.
    mapLoader->forgetKeptMap();
    vegetationLoader->clear();
}

void MapScene::forgetKeptMap()
{
    mapLoader->forgetKeptMap();
}

void MapScene::attachToDevice()
{
    resetSceneLighting();
    replaceCollisionSelector();
    nodeFactory = makeSceneNodeFactory();
    vegetationLoader->moveToDevice(world.getDevice());
}

void MapScene::resetSceneLighting()
{
    irr::scene::ISceneManager* scene = world.getDevice()->getSceneManager();
    scene->setAmbientLight(irr::video::SColorf(0.4f, 0.4f, 0.4f, 1.0f));
    scene->setShadowColor(irr::video::SColor(150, 0, 0, 0));
}

void MapScene::forgetScene()
{
    clearSpawnPositions();
    replaceCollisionSelector();
}

// The driver keeps a hardware copy of every static buffer it drew (the terrain's, the
// vegetation's batches) and holds the buffer with it until 20000 frames passed without it:
// each visit to a map would keep the previous visit's.
void MapScene::clearScene()
{
    forgetScene();
    irr::IrrlichtDevice* device = world.getDevice();
    device->getSceneManager()->clear();
    device->getVideoDriver()->removeAllHardwareBuffers();
}

// Of the blocks the old scene and physics world freed, glibc would keep some for itself; the
// trim hands them back (3 to 8 MiB of the resident set at a later visit to the valley, tens
// of MiB after a server flooded the match with shells).
void MapScene::returnFreedMemory() const
{
    malloc_trim(0);
    logMemory("when the scene was cleared");
}

// The end-to-end run bench/e2e/valley_visits.sh prints these lines of each visit.
void MapScene::logMemory(const char* moment) const
{
    irr::IrrlichtDevice* device = world.getDevice();
    const struct mallinfo2 heap = mallinfo2();
    Logger::getInstance().logf(1, "Map memory %s: %u textures, %u meshes in the caches; %zu MiB of heap in use", moment,
                               device->getVideoDriver()->getTextureCount(),
                               device->getSceneManager()->getMeshCache()->getMeshCount(),
                               (heap.uordblks + heap.hblkhd) >> 20);
}

void MapScene::replaceCollisionSelector()
{
    collisionSelector = adoptRef(world.getDevice()->getSceneManager()->createMetaTriangleSelector());
}

// ---- map loading (MapLoader does the work) ----

bool MapScene::isAllowedMapPath(const irr::core::stringc& path)
{
    return MapLoader::isAllowedMapPath(path);
}

bool MapScene::loadMap(std::unique_ptr<Map> newMap)
{
    return mapLoader->loadMap(std::move(newMap));
}

bool MapScene::createMap(const irr::core::stringc& path)
{
    return mapLoader->createMap(path);
}

void MapScene::createTerrainBody(irr::scene::ITerrainSceneNode* terrain)
{
    mapLoader->createTerrainBody(terrain);
}

void MapScene::createInvisibleWalls(irr::scene::ITerrainSceneNode* terrain)
{
    mapLoader->createInvisibleWalls(terrain);
}
