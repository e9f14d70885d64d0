// Map files are installed by players. Any bytes, as a map archive (when they begin like
// one, "PK") or else as a bare scene file, go through the map loader on the null device:
// the checks refuse what the engine's ZIP, XML, scene and mesh readers cannot take, and
// what passes is mounted and loaded by the engine. Nothing may crash, hang or exhaust memory.
// The corpus keeps the files that once got past the checks (regression_*).
#include "core/Config.h"
#include "core/Logger.h"
#include "platform/physics/PhysicsWorld.h"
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

namespace
{
std::string gScratch; // where each input is written; the working directory keeps ./media
// The fuzzer's own engine device, for the whole run.
irr::IrrlichtDevice* gEngine = nullptr;
std::unique_ptr<World> gWorld;

void removeScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(gScratch, ignored);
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
    // Only what goes wrong is printed: a line per input would drown the fuzzer's report.
    Logger::getInstance().setMinimumLevel(2);
    Config::setFileName((gScratch + "/client.ini").c_str());
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_NONE;
    gEngine = irr::createDeviceEx(parameters);
    if (!gEngine)
        std::abort();
    gWorld = std::make_unique<World>(gEngine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool archive = size >= 2 && data[0] == 'P' && data[1] == 'K';
    const std::string path = gScratch + (archive ? "/fuzz.map" : "/fuzz.irr");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    gWorld->setMap(std::make_unique<Map>("fuzz", path.c_str(), 600, 8, false));
    gWorld->getMapScene().createMap(path.c_str());
    forgetTheMap();
    return 0;
}
