#include "BenchDevice.h"

#include "core/Logger.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/MapArchiveCheck.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace
{

// The scene file inside the archive: "<name>/<name>.irr".
irr::core::stringc sceneInside(const std::string& mapPath)
{
    std::string name = mapPath.substr(mapPath.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    return (name + "/" + name + ".irr").c_str();
}

// The whole map load of the game: hash, mount, scene with user data, terrain body, walls,
// scenery bodies and the octree selector. A fresh physics world and scene each time, as a
// new map status gives.
void BM_WorldLoadMap(benchmark::State& state)
{
    irr::IrrlichtDevice* device = benchDevice();
    const std::string path = largestGeneratedMap();
    World world(device);
    for (auto _ : state)
    {
        state.PauseTiming();
        device->getSceneManager()->clear();
        world.clear();
        world.setPhysicsWorld(world.makePhysicsWorld());
        state.ResumeTiming();
        bool loaded = world.loadMap(std::make_unique<Map>("bench", path.c_str(), 600, 16, false));
        benchmark::DoNotOptimize(loaded);
    }
    state.SetLabel(path);
}

// The engine alone: mount the archive and load the same scene, nothing built from it.
void BM_EngineLoadScene(benchmark::State& state)
{
    irr::IrrlichtDevice* device = benchDevice();
    const std::string path = largestGeneratedMap();
    const irr::core::stringc scene = sceneInside(path);
    irr::io::IFileSystem* files = device->getFileSystem();
    for (auto _ : state)
    {
        state.PauseTiming();
        device->getSceneManager()->clear();
        while (files->getFileArchiveCount() > 0)
            files->removeFileArchive(0u);
        state.ResumeTiming();
        files->addFileArchive(path.c_str(), true, false);
        bool loaded = device->getSceneManager()->loadScene(scene);
        benchmark::DoNotOptimize(loaded);
    }
    state.SetLabel(path);
}

// The check a map archive passes before the engine mounts it (part of BM_WorldLoadMap):
// libzip's consistency check, the header walks, every entry unpacked, the scene parsed.
void BM_MapArchiveCheck(benchmark::State& state)
{
    const std::string path = largestGeneratedMap();
    for (auto _ : state)
    {
        std::optional<std::string> problem = MapArchiveCheck::findProblem(path);
        benchmark::DoNotOptimize(problem);
    }
    state.SetLabel(path);
}

} // namespace

BENCHMARK(BM_WorldLoadMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLoadScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapArchiveCheck)->Unit(benchmark::kMillisecond);
