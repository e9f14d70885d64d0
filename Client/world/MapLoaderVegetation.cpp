// The vegetation steps of building a map: the loader's quality and patch size from the
// settings, then the planting from the map's cache or its vegetation map image.
#include "world/MapLoader.h"

#include "core/Logger.h"
#include "world/Map.h"
#include "world/VegetationLoader.h"
#include "world/World.h"

#include <irrlicht.h>

#include <string>

void MapLoader::setVegetationQuality(irr::s32 quality)
{
    VegetationLoader* loader = world.getMapScene().getVegetationLoader();
    if (!loader)
        return;
    loader->quality = quality;
    switch (quality)
    {
    case 1:
        loader->patchSize = 70;
        break;
    case 2:
        loader->patchSize = 50;
        break;
    case 3:
        loader->patchSize = 35;
        break;
    default:
        break; // other values leave the patch size as it was
    }
}

// Only a joined player (id other than 0) on a map with a terrain gets vegetation. The last
// map's planting is put back when it is this map's; otherwise it is planted from the files.
void MapLoader::plantVegetation()
{
    VegetationLoader* loader = world.getMapScene().getVegetationLoader();
    Player* local = world.getLocalPlayer();
    if (!loader || vegetationQuality <= 0 || !local || local->getId() == 0)
        return;
    irr::scene::ISceneNode* node = world.getDevice()->getSceneManager()->getSceneNodeFromName("terrain");
    if (!node || node->getType() != irr::scene::ESNT_TERRAIN)
        return;
    // One map file (same digest: same terrain, image, cache and ground texture) at one quality.
    const std::string key = mapFileKey.empty() ? std::string()
                                               : mapFileKey + "|" + std::to_string(loader->quality) + "|" +
                                                     std::to_string(loader->patchSize);
    if (loader->replant(key))
        return;
    plantFromMapFiles(*loader, static_cast<irr::scene::ITerrainSceneNode*>(node));
    loader->keepPlanting(key);
}

// A map archive that carries the cache is read from it; otherwise the plants grow from the
// image.
void MapLoader::plantFromMapFiles(VegetationLoader& loader, irr::scene::ITerrainSceneNode* terrain)
{
    irr::IrrlichtDevice* device = world.getDevice();
    const Map* map = world.getMap();
    const irr::core::stringc directory = map ? map->getScenePath() : irr::core::stringc();
    irr::io::IFileSystem* files = device->getFileSystem();
    const irr::io::path cache = directory + "vegetation.xml";
    if (files->getFileArchiveCount() > 0 && files->getFileArchive(0)->getFileList()->findFile(cache) >= 0)
    {
        loader.loadFromXml(cache);
        return;
    }
    EngineRef<irr::video::IImage> image =
        adoptRef(device->getVideoDriver()->createImageFromFile(directory + "vegetationMap.png"));
    loader.loadFromImage(image.get(), terrain);
}
