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

// The map a run loads: a name from media/maps, or (empty) the largest map there. Resolved
// after the bench device has moved into the run folder.
std::string mapPath(const char* name)
{
    benchDevice();
    return *name ? std::string("media/maps/") + name + ".map" : largestGeneratedMap();
}

// The whole map load of the game: hash, mount, scene with user data, terrain body, walls,
// scenery bodies and the octree selector. A fresh physics world and scene each time, as a
// new map status gives.
void BM_WorldLoadMap(benchmark::State& state, const char* map)
{
    irr::IrrlichtDevice* device = benchDevice();
    const std::string path = mapPath(map);
    World world(device);
    for (auto _ : state)
    {
        state.PauseTiming();
        device->getSceneManager()->clear();
        world.clear();
        world.setPhysicsWorld(world.makePhysicsWorld());
        state.ResumeTiming();
        bool loaded = world.getMapScene().loadMap(std::make_unique<Map>("bench", path.c_str(), 600, 16, false));
        benchmark::DoNotOptimize(loaded);
    }
    state.SetLabel(path);
}

// The engine alone: mount the archive and load the same scene, nothing built from it. A
// scene manager of its own: the device's keeps the World's node factory once a map has
// loaded, and would grow the trees here too.
void BM_EngineLoadScene(benchmark::State& state, const char* map)
{
    irr::IrrlichtDevice* device = benchDevice();
    const std::string path = mapPath(map);
    const irr::core::stringc scene = sceneInside(path);
    irr::io::IFileSystem* files = device->getFileSystem();
    irr::scene::ISceneManager* engineScene = device->getSceneManager()->createNewSceneManager(false);
    for (auto _ : state)
    {
        state.PauseTiming();
        engineScene->clear();
        while (files->getFileArchiveCount() > 0)
            files->removeFileArchive(0u);
        state.ResumeTiming();
        files->addFileArchive(path.c_str(), true, false);
        bool loaded = engineScene->loadScene(scene);
        benchmark::DoNotOptimize(loaded);
    }
    engineScene->drop();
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

// The largest map (tundra), then the valley with its 40 trees, each beside the engine's
// bare load of the same scene.
BENCHMARK_CAPTURE(BM_WorldLoadMap, largest, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineLoadScene, largest, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorldLoadMap, valley, "valley")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineLoadScene, valley, "valley")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapArchiveCheck)->Unit(benchmark::kMillisecond);
