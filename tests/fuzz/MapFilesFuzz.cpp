// Map files are installed by players. Any bytes, as a map archive (when they begin like
// one, "PK") or else as a bare scene file, go through the map loader on the null device:
// the checks refuse what the engine's ZIP, XML, scene and mesh readers cannot take, and
// what passes is mounted and loaded by the engine. Nothing may crash, hang or exhaust memory.
//
// Mutation cannot make archives whose entries pass their checksums, so inputs that begin
// "MAP:" and a slot byte are built into a whole map around the rest: the bytes become the
// file in one slot of a small terrain map (its rock's mesh, the texture that mesh names, its height map,
// its ground texture, its minimap or its vegetation map) while the other files stay sound,
// and the map is loaded, planted and its minimap read as a match reads it. That reaches the
// image gate, the B3D check and the engine's readers behind them.
// The corpus keeps the files that once got past the checks (regression_*).
#include "core/Config.h"
#include "core/EngineRef.h"
#include "core/Logger.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/B3dBuilder.h"
#include "support/ZipBuilder.h"
#include "world/World.h"

#include <irrlicht.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string gScratch; // the working folder of the run, with the game's media linked in
irr::IrrlichtDevice* gEngine = nullptr; // the fuzzer's own engine device, for the whole run
std::unique_ptr<World> gWorld;

const char* const kSlotMark = "MAP:";
// The files of the built map, in the order of the slot byte.
const char* const kSlots[] = {"f/rock.b3d",   "f/stone.png",   "f/heightmap.png",
                              "f/ground.jpg", "f/minimap.jpg", "f/vegetationMap.png"};
constexpr std::size_t kSlotCount = sizeof kSlots / sizeof kSlots[0];
std::string gSoundFiles[kSlotCount];

const char* const kScene = R"(<?xml version="1.0"?>
<irr_scene>
<attributes><string name="Name" value="root" /></attributes>
<userData><attributes><string name="AmbientSound" value="./media/sounds/ambient/wind.ogg" /></attributes></userData>
<node type="terrain"><attributes>
<string name="Name" value="terrain" />
<vector3d name="Scale" value="4, 0.25, 4" />
<string name="Heightmap" value="f/heightmap.png" />
</attributes><materials><attributes><texture name="Texture1" value="f/ground.jpg" /></attributes></materials></node>
<node type="mesh"><attributes>
<string name="Name" value="rock" />
<vector3d name="Position" value="8, 2, 8" />
<string name="Mesh" value="f/rock.b3d" />
</attributes></node>
</irr_scene>
)";

void removeScratch()
{
    std::error_code ignored;
    fs::remove_all(gScratch, ignored);
}

// An image of the engine's own writer: a gentle slope of grey.
std::string encodedImage(const char* name, irr::u32 side)
{
    irr::video::IVideoDriver* driver = gEngine->getVideoDriver();
    EngineRef<irr::video::IImage> image =
        adoptRef(driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(side, side)));
    for (irr::u32 y = 0; y < side; ++y)
        for (irr::u32 x = 0; x < side; ++x)
            image->setPixel(x, y, irr::video::SColor(255, x * 8, (x + y) * 4, y * 8));
    std::vector<char> buffer(side * side * 4 + 4096);
    EngineRef<irr::io::IWriteFile> file =
        adoptRef(gEngine->getFileSystem()->createMemoryWriteFile(buffer.data(), irr::s32(buffer.size()), name, false));
    if (!driver->writeImageToFile(image.get(), file.get(), 80))
        std::abort();
    return std::string(buffer.data(), std::size_t(file->getPos()));
}

void makeSoundFiles()
{
    B3dBuilder rock;
    rock.textures = B3dBuilder::chunk("TEXS", B3dBuilder::textureRecord("stone.png"));
    gSoundFiles[0] = rock.bytes();
    gSoundFiles[1] = encodedImage("stone.png", 8);
    gSoundFiles[2] = encodedImage("heightmap.png", 17);
    gSoundFiles[3] = encodedImage("ground.jpg", 16);
    gSoundFiles[4] = encodedImage("minimap.jpg", 16);
    gSoundFiles[5] = encodedImage("vegetationMap.png", 16);
}

// The built map with the input in the chosen slot.
std::string builtMap(const uint8_t* data, size_t size)
{
    const std::size_t slot = data[4] % kSlotCount;
    ZipBuilder zip;
    zip.add({"f/f.irr", kScene});
    for (std::size_t i = 0; i < kSlotCount; ++i)
        zip.add(
            {kSlots[i], i == slot ? std::string(reinterpret_cast<const char*>(data) + 5, size - 5) : gSoundFiles[i]});
    return zip.bytes();
}

// What one load leaves behind goes before the next, in the game's order: the physics
// bodies (a new world only when there are any: making one costs milliseconds), then the
// archives, nodes, meshes and textures.
void forgetTheMap()
{
    if (gWorld->getPhysicsWorld()->getNumCollisionObjects() > 0)
        gWorld->setPhysicsWorld(gWorld->makePhysicsWorld());
    irr::io::IFileSystem* files = gEngine->getFileSystem();
    while (files->getFileArchiveCount() > 0)
        files->removeFileArchive(0u);
    gEngine->getSceneManager()->clear();
    gEngine->getSceneManager()->getMeshCache()->clear();
    gEngine->getVideoDriver()->removeAllTextures();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_map_files.XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    gScratch = folder;
    std::atexit(removeScratch);
    // The game's media where the map names it; the vegetation cache a planting writes goes
    // into the scratch folder, not the run folder.
    std::error_code error;
    fs::create_directory_symlink(fs::absolute("media"), gScratch + "/media", error);
    if (error || chdir(folder) != 0)
        std::abort();
    // Only what goes wrong is printed: a line per input would drown the fuzzer's report.
    Logger::getInstance().setMinimumLevel(2);
    std::ofstream("client.ini", std::ios::binary) << "[video]\r\nvegetation_LOD=1\r\n";
    Config::setFileName((gScratch + "/client.ini").c_str());
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_NONE;
    gEngine = irr::createDeviceEx(parameters);
    if (!gEngine)
        std::abort();
    gWorld = std::make_unique<World>(gEngine);
    gWorld->getLocalPlayer()->setId(1);
    makeSoundFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool built = size >= 5 && std::string(reinterpret_cast<const char*>(data), 4) == kSlotMark;
    const bool archive = built || (size >= 2 && data[0] == 'P' && data[1] == 'K');
    const std::string path = archive ? "fuzz.map" : "fuzz.irr";
    const std::string bytes = built ? builtMap(data, size) : std::string(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    gWorld->setMap(std::make_unique<Map>("fuzz", path.c_str(), 600, 8, false));
    gWorld->getMapScene().createMap(path.c_str());
    // The match reads the minimap from the map's folder once the map is loaded.
    gEngine->getVideoDriver()->getTexture(gWorld->getMap()->getScenePath() + "minimap.jpg");
    forgetTheMap();
    return 0;
}
