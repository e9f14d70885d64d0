// Planting the valley's vegetation at quality 3 from its image, beside a baseline that does
// only the engine work no placement can avoid for the same plants (one height query, one
// collision query, one mesh copy and one batch addition per plant, the same finalize), and
// reading the cache that planting wrote.
#include "BenchDevice.h"

#include "core/GameRandom.h"
#include "scene/CBatchingMesh.h"
#include "scene/VegetationPatchSceneNode.h"
#include "world/VegetationLoader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// State shared by all three vegetation benchmarks, built once by valley() and kept until exit.
struct ValleyScene
{
    irr::IrrlichtDevice* device = nullptr;
    irr::scene::ITerrainSceneNode* terrain = nullptr;
    EngineRef<irr::video::IImage> image;
    std::unique_ptr<VegetationLoader> loader;
    std::string cache; // the cache the planting wrote, kept outside the run folder's name
};

ValleyScene& valley()
{
    // The lambda runs only on the first call. It mounts the valley, loads its scene and gives the
    // terrain a triangle selector, so the baseline's collision queries hit the terrain.
    static ValleyScene scene = [] {
        ValleyScene made;
        made.device = benchDevice();
        irr::scene::ISceneManager* smgr = made.device->getSceneManager();
        made.device->getFileSystem()->addFileArchive("media/maps/valley.map", true, false);
        smgr->loadScene("valley/valley.irr");
        made.terrain = static_cast<irr::scene::ITerrainSceneNode*>(smgr->getSceneNodeFromName("terrain"));
        EngineRef<irr::scene::ITriangleSelector> selector =
            adoptRef(smgr->createTerrainTriangleSelector(made.terrain, 0));
        made.terrain->setTriangleSelector(selector.get());
        made.image = adoptRef(made.device->getVideoDriver()->createImageFromFile("valley/vegetationMap.png"));
        made.loader = std::make_unique<VegetationLoader>(made.device, "./media/vegetation.xml");
        made.loader->quality = 3;
        made.loader->patchSize = 35;
        // The cache lives in the system temporary directory, apart from the working directory
        // where planting writes vegetation.xml.
        made.cache = (std::filesystem::temp_directory_path() / "valley-vegetation-bench.xml").string();
        return made;
    }();
    return scene;
}

// Nodes are collected first and removed afterwards, so the removal does not disturb the walk over
// the scene.
void removePatches(irr::scene::ISceneManager* smgr)
{
    irr::core::array<irr::scene::ISceneNode*> nodes;
    smgr->getSceneNodesFromType(irr::scene::VegetationPatchSceneNode::Type, nodes);
    for (irr::u32 i = 0; i < nodes.size(); ++i)
        nodes[i]->remove();
}

// Planting writes vegetation.xml in the working directory; std::filesystem::rename throws if that
// file is absent.
void plantOnce(ValleyScene& scene)
{
    scene.loader->loadFromImage(scene.image.get(), scene.terrain);
    std::filesystem::rename("vegetation.xml", scene.cache);
}

void BM_VegetationLoadFromImage(benchmark::State& state)
{
    ValleyScene& scene = valley();
    for (auto _ : state)
    {
        // Removing the previous iteration's patches is kept out of the timing, so each load starts
        // on a terrain without patches.
        state.PauseTiming();
        removePatches(scene.device->getSceneManager());
        state.ResumeTiming();
        scene.loader->loadFromImage(scene.image.get(), scene.terrain);
    }
    // Only the file from the last iteration is moved into the cache.
    std::filesystem::rename("vegetation.xml", scene.cache);
    removePatches(scene.device->getSceneManager());
}

void BM_VegetationLoadFromXml(benchmark::State& state)
{
    ValleyScene& scene = valley();
    // Run alone, for example with a filter, this benchmark plants once to make the cache; in
    // registration order, the image benchmark has already written it.
    if (!std::filesystem::exists(scene.cache))
        plantOnce(scene);
    for (auto _ : state)
    {
        state.PauseTiming();
        removePatches(scene.device->getSceneManager());
        state.ResumeTiming();
        scene.loader->loadFromXml(scene.cache.c_str());
    }
    removePatches(scene.device->getSceneManager());
}

// The planted plants of the cache, grouped as the nodes are: key colour and positions.
std::vector<std::pair<irr::u32, std::vector<irr::core::vector3df>>> plantedGroups(const std::string& cache)
{
    // A line such as <g c="10 20 30"> starts a group keyed by SColor(255, 10, 20, 30).color, which
    // is 0xFF0A141E. Each <v p="x y z" line that follows adds a position to the newest group, and
    // vertex lines before any group are ignored.
    std::vector<std::pair<irr::u32, std::vector<irr::core::vector3df>>> groups;
    std::ifstream in(cache);
    for (std::string line; std::getline(in, line);)
    {
        unsigned r = 0, g = 0, b = 0;
        float x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), "<g c=\"%u %u %u\">", &r, &g, &b) == 3)
            groups.emplace_back(irr::video::SColor(255, r, g, b).color, std::vector<irr::core::vector3df>());
        else if (!groups.empty() && std::sscanf(line.c_str(), "<v p=\"%f %f %f\"", &x, &y, &z) == 3)
            groups.back().second.emplace_back(x, y, z);
    }
    return groups;
}

void BM_VegetationEngineBaseline(benchmark::State& state)
{
    ValleyScene& scene = valley();
    if (!std::filesystem::exists(scene.cache))
        plantOnce(scene);
    // The cache is parsed once, outside the timed loop.
    const auto groups = plantedGroups(scene.cache);
    irr::scene::ISceneManager* smgr = scene.device->getSceneManager();
    irr::scene::IMeshManipulator* manipulator = smgr->getMeshManipulator();
    irr::scene::ISceneCollisionManager* collision = smgr->getSceneCollisionManager();
    irr::scene::ITriangleSelector* selector = scene.terrain->getTriangleSelector();
    size_t plants = 0;
    for (auto _ : state)
        for (const auto& [color, positions] : groups)
        {
            const VegetationGroup& group = *scene.loader->findGroup(color);
            // One batch per entry of the group, freed when the group's turn ends.
            std::vector<EngineRef<irr::scene::CBatchingMesh>> batches;
            for (size_t e = 0; e < group.entries.size(); ++e)
                batches.push_back(adoptRef(new irr::scene::CBatchingMesh()));
            for (const irr::core::vector3df& p : positions)
            {
                const irr::f32 height = scene.terrain->getHeight(p.X, p.Z);
                irr::core::vector3df hit;
                irr::core::triangle3df triangle;
                irr::scene::ISceneNode* node = nullptr;
                // A vertical segment from 100 above to 100 below the terrain's height crosses the
                // surface; only the query's cost matters, and its hit is not used.
                collision->getCollisionPoint({p.X, height + 100.f, p.Z, p.X, height - 100.f, p.Z}, selector, hit,
                                             triangle, node);
                // gameRand() % 8 passes a value from 0 to 7 to chooseEntry.
                const irr::u32 e = irr::scene::VegetationPatchSceneNode::chooseEntry(group, gameRand() % 8);
                EngineRef<irr::scene::SMesh> copy =
                    adoptRef(manipulator->createMeshCopy(group.entries[e]->mesh->getMesh(0)));
                // The copy is placed at p with no rotation and unit scale.
                batches[e]->addMesh(copy.get(), p, {0, 0, 0}, {1, 1, 1});
                ++plants;
            }
            for (const auto& batch : batches)
            {
                batch->finalize();
                batch->setHardwareMappingHint(irr::scene::EHM_STATIC, irr::scene::EBT_VERTEX_AND_INDEX);
            }
        }
    // The count covers all iterations, so it is divided by them: 3 iterations planting 3,000
    // plants in all report 1,000.
    state.counters["plants"] = static_cast<double>(plants) / static_cast<double>(state.iterations());
}

} // namespace

// These run in registration order, so planting from the image writes the cache before the baseline
// and the XML load read it.
BENCHMARK(BM_VegetationLoadFromImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VegetationEngineBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VegetationLoadFromXml)->Unit(benchmark::kMillisecond);
