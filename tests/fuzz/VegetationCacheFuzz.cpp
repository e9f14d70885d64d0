// A map archive may carry its own vegetation cache, so its bytes are a player's input. Any
// bytes, read as that cache at the densest quality on the null device with the game's
// vegetation catalogue, become patch nodes or nothing: no crash, hang or runaway memory.
#include "core/Logger.h"
#include "world/VegetationLoader.h"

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
std::unique_ptr<VegetationLoader> gLoader;

void removeScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(gScratch, ignored);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_vegetation_cache.XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    gScratch = folder;
    std::atexit(removeScratch);
    // Only what goes wrong is printed: a line per input would drown the fuzzer's report.
    Logger::getInstance().setMinimumLevel(2);
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_NONE;
    gEngine = irr::createDeviceEx(parameters);
    if (!gEngine)
        std::abort();
    gLoader = std::make_unique<VegetationLoader>(gEngine, VegetationLoader::kDefinitionsPath);
    gLoader->quality = 3;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = gScratch + "/vegetation.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    gLoader->loadFromXml(path.c_str());
    // The nodes of one input go before the next, as a new map clears the scene.
    gEngine->getSceneManager()->getRootSceneNode()->removeAll();
    return 0;
}
