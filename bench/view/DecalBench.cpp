// A decal of size 10 laid on the tundra map's terrain, beside the bare triangle query of the
// same boxes that every decal starts with; both on the null driver in the same run.

#include "BenchDevice.h"

#include "platform/physics/PhysicsWorld.h"
#include "view/DecalManager.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

const irr::core::vector3df kSize(10, 10, 10);

// The loaded map, its terrain in a decal manager, and fixed places on the ground spread over
// the map, so both benchmarks ask for the same boxes in the same order.
struct TundraScene
{
    TundraScene() : world(benchDevice())
    {
        irr::scene::ISceneManager* smgr = benchDevice()->getSceneManager();
        world.setPhysicsWorld(world.makePhysicsWorld());
        if (!world.getMapScene().loadMap(std::make_unique<Map>("bench", "media/maps/tundra.map", 600, 16, false)))
            return;
        terrain = smgr->getSceneNodeFromName("terrain");
        if (!terrain || !terrain->getTriangleSelector())
            return;
        decals = std::make_unique<DecalManager>(smgr, smgr->getVideoDriver());
        // The decals hang below a node of their own, so taking one away again does not search
        // the whole scene's list of nodes at the root.
        holder = smgr->addEmptySceneNode();
        decals->setTerrainNode(terrain);
        decals->getSelector()->addTriangleSelector(terrain->getTriangleSelector());
        const irr::core::aabbox3df box = terrain->getBoundingBox();
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j)
            {
                const irr::core::vector3df above(box.MinEdge.X + (box.MaxEdge.X - box.MinEdge.X) * i / 9.0f, 0,
                                                 box.MinEdge.Z + (box.MaxEdge.Z - box.MinEdge.Z) * j / 9.0f);
                places.push_back(decals->getGroundPoint(above, true));
            }
    }

    World world;
    irr::scene::ISceneNode* terrain = nullptr;
    irr::scene::ISceneNode* holder = nullptr;
    std::unique_ptr<DecalManager> decals;
    std::vector<irr::core::vector3df> places;
};

TundraScene& tundra()
{
    static TundraScene scene;
    return scene;
}

void BM_CreateDecalOnTundra(benchmark::State& state)
{
    TundraScene& scene = tundra();
    if (!scene.decals)
        return state.SkipWithError("the tundra map or its terrain did not load");
    irr::video::ITexture* texture = benchDevice()->getVideoDriver()->getTexture("media/textures/decals/scorched1.png");
    std::size_t next = 0, vertices = 0;
    for (auto _ : state)
    {
        const irr::core::vector3df& place = scene.places[next++ % scene.places.size()];
        irr::scene::DecalSceneNode* node = scene.decals->createDecal(
            texture, place, kSize, irr::core::vector3df(0, 1, 0), 0, scene.holder, 60, 350, false);
        vertices += node->getMesh()->getMeshBuffer(0)->getVertexCount();
        node->remove();
    }
    state.counters["vertices"] = benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kAvgIterations);
}

void BM_BareGetTrianglesOnTundra(benchmark::State& state)
{
    TundraScene& scene = tundra();
    if (!scene.decals)
        return state.SkipWithError("the tundra map or its terrain did not load");
    irr::scene::ITriangleSelector* selector = scene.decals->getSelector();
    std::vector<irr::core::triangle3df> triangles(selector->getTriangleCount());
    std::size_t next = 0, gathered = 0;
    for (auto _ : state)
    {
        const irr::core::vector3df& place = scene.places[next++ % scene.places.size()];
        irr::s32 count = 0;
        selector->getTriangles(triangles.data(), static_cast<irr::s32>(triangles.size()), count,
                               irr::core::aabbox3df(place - kSize / 2, place + kSize / 2), nullptr);
        gathered += static_cast<std::size_t>(count);
        benchmark::DoNotOptimize(triangles.data());
    }
    state.counters["triangles"] = benchmark::Counter(static_cast<double>(gathered), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_CreateDecalOnTundra);
BENCHMARK(BM_BareGetTrianglesOnTundra);
