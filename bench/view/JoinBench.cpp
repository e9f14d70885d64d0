// Joining the valley as the game does on a map status (the digest, the loading screen, the
// match host's map load and match view, up to the first drawn frame) beside the least a
// client of the same engine must do for the same map: the engine's bare loadScene of the
// scene file and one drawn frame of it, a bare Bullet BVH of the same collision triangles,
// and growing the same trees once. Both in one process on one OpenGL window, the map's own
// textures and meshes forgotten before every run of either (the join's after leaving the
// game), so each run loads them as a first join does.
// The join's counters say where its time goes (from the log lines the load writes on the
// way); the baseline's say what each of its parts costs. Run it inside an X server:
//   tests/support/with_xvfb.sh build/bench/view/join_bench
#include "BenchDevice.h"

#include "core/Logger.h"
#include "core/MD5.h"
#include "match/MatchHost.h"
#include "scene/CustomSceneNodeFactory.h"
#include "scene/TreeSceneNode.h"
#include "view/View.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/VegetationLoader.h"
#include "world/World.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <CDynamicMeshBuffer.h>
#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* kMapPath = "media/maps/valley.map";
constexpr const char* kScene = "valley/valley.irr";
constexpr const char* kMapFolder = "valley/";

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The log's lines with the moment each was written, so a join's phases can be read from
// the lines the map load writes between them.
struct LogTimeline
{
    std::vector<std::pair<Clock::time_point, std::string>> lines;

    // The first line from `from` on that holds the text; the end when none.
    size_t find(const char* text, size_t from = 0) const
    {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].second.find(text) != std::string::npos)
                return i;
        return lines.size();
    }
    // The last line that holds the text; the end when none.
    size_t findLast(const char* text) const
    {
        for (size_t i = lines.size(); i-- > 0;)
            if (lines[i].second.find(text) != std::string::npos)
                return i;
        return lines.size();
    }
};

ssize_t recordLine(void* cookie, const char* bytes, size_t size)
{
    static_cast<LogTimeline*>(cookie)->lines.emplace_back(Clock::now(), std::string(bytes, size));
    return static_cast<ssize_t>(size);
}

// Forgets the map's textures and meshes, as a first join finds them: not yet loaded.
void forgetMapResources(irr::IrrlichtDevice* device)
{
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    for (irr::u32 i = driver->getTextureCount(); i-- > 0;)
    {
        irr::video::ITexture* texture = driver->getTextureByIndex(i);
        if (irr::core::stringc(texture->getName().getPath()).find(kMapFolder) == 0)
            driver->removeTexture(texture);
    }
    irr::scene::IMeshCache* meshes = device->getSceneManager()->getMeshCache();
    for (irr::u32 i = meshes->getMeshCount(); i-- > 0;)
        if (irr::core::stringc(meshes->getMeshName(i).getPath()).find(kMapFolder) == 0)
            meshes->removeMesh(meshes->getMeshByIndex(i));
}

// One collision body's triangles, in the corners the game hands Bullet.
using Triangles = std::vector<btVector3>;

Triangles terrainTriangles(irr::scene::ITerrainSceneNode* terrain)
{
    irr::scene::CDynamicMeshBuffer buffer(irr::video::EVT_2TCOORDS, irr::video::EIT_32BIT);
    terrain->getMeshBufferForLOD(buffer, 0);
    const irr::core::vector3df scale = terrain->getScale();
    Triangles corners;
    for (irr::u32 i = 0; i < buffer.getIndexBuffer().size(); ++i)
    {
        const irr::core::vector3df p = buffer.getVertexBuffer()[buffer.getIndexBuffer()[i]].Pos * scale;
        corners.emplace_back(p.X, p.Y, p.Z);
    }
    return corners;
}

Triangles meshTriangles(irr::scene::IMesh* mesh)
{
    Triangles corners;
    for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
    {
        irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        for (irr::u32 i = 0; i < buffer->getIndexCount(); ++i)
        {
            const irr::core::vector3df& p = buffer->getPosition(buffer->getIndices()[i]);
            corners.emplace_back(p.X, p.Y, p.Z);
        }
    }
    return corners;
}

struct TreeSeed
{
    irr::s32 design;
    irr::s32 seed;
};

// The game's program around one window: the World, the View, the match host wired to both,
// and the local player joined (id 1), so the map gets its vegetation.
struct JoinRig
{
    irr::IrrlichtDevice* device = nullptr;
    std::unique_ptr<World> world;
    std::unique_ptr<View> view;
    MatchHost host;
    LogTimeline timeline;
    std::vector<Triangles> bodies; // the collision triangles of the last join, per body
    std::vector<TreeSeed> trees; // the trees of the last join
    irr::core::vector3df cameraPosition, cameraTarget;
    double lastJoin = 0.0; // seconds, mean over the join's runs
    double lastBaseline = 0.0; // seconds, mean over the baseline's runs

    bool build()
    {
        device = openBenchWindow("join-bench");
        if (!device)
            return false;
        world = std::make_unique<World>(device);
        world->addLocalPlayer();
        world->getLocalPlayer()->setId(1);
        view = std::make_unique<View>();
        view->setWorld(world.get());
        view->init(DeviceLease{device});
        host.setWorld(world.get());
        host.setUserInterface(view->getUserInterface());
        static cookie_io_functions_t functions{nullptr, recordLine, nullptr, nullptr};
        Logger::getInstance().setOutput(fopencookie(&timeline, "w", functions));
        Logger::getInstance().setMinimumLevel(0);
        return true;
    }

    // What the network and the match host do with an accepted map status, up to the first
    // frame drawn of the match.
    void join()
    {
        const std::string digest = getFileHash(kMapPath).c_str();
        benchmark::DoNotOptimize(digest);
        host.apply(event::MapLoading{});
        event::MapAnnounced map;
        map.mapName = "valley";
        map.mapPath = kMapPath;
        map.maxPlayers = 16;
        map.timeLimitSec = 600;
        host.apply(map);
        device->run();
        view->render();
    }

    // The game link closes: the map, its scene and the match go, the start menu returns.
    // Nothing then holds the map's textures and meshes, which are forgotten.
    void leave()
    {
        host.apply(event::GameLinkClosed{});
        forgetMapResources(device);
    }

    // What the join left to measure the baseline by: its trees, its bodies' triangles and
    // the camera the first frame was drawn from.
    void keepWhatTheJoinMade()
    {
        irr::scene::ISceneManager* scene = device->getSceneManager();
        trees.clear();
        bodies.clear();
        irr::core::array<irr::scene::ISceneNode*> nodes;
        scene->getSceneNodesFromType(irr::scene::ESNT_TREE, nodes);
        for (irr::u32 i = 0; i < nodes.size(); ++i)
        {
            auto* tree = static_cast<irr::scene::TreeSceneNode*>(nodes[i]);
            trees.push_back({tree->getTreeDesign(), tree->getSeed()});
            bodies.push_back(meshTriangles(tree->getMesh()));
        }
        nodes.clear();
        scene->getSceneNodesFromType(irr::scene::ESNT_MESH, nodes);
        for (irr::u32 i = 0; i < nodes.size(); ++i)
            if (irr::core::stringc(nodes[i]->getName()) != "realistic_water")
                bodies.push_back(meshTriangles(static_cast<irr::scene::IMeshSceneNode*>(nodes[i])->getMesh()));
        if (irr::scene::ISceneNode* terrain = scene->getSceneNodeFromName("terrain"))
            bodies.push_back(terrainTriangles(static_cast<irr::scene::ITerrainSceneNode*>(terrain)));
        cameraPosition = scene->getActiveCamera()->getAbsolutePosition();
        cameraTarget = scene->getActiveCamera()->getTarget();
    }
};

JoinRig* rig()
{
    static JoinRig* built = [] {
        auto* made = new JoinRig();
        if (!made->build())
        {
            std::fprintf(stderr, "join_bench needs an X display and the generated media\n");
            return static_cast<JoinRig*>(nullptr);
        }
        // A first join warms what any later one finds: the shaders, the GUI, the catalogue.
        made->join();
        made->keepWhatTheJoinMade();
        made->leave();
        return made;
    }();
    return built;
}

// Seconds between two log lines of the timeline; 0 when either is missing.
double between(const LogTimeline& timeline, size_t from, size_t to)
{
    if (from >= timeline.lines.size() || to >= timeline.lines.size() || to < from)
        return 0.0;
    return std::chrono::duration<double>(timeline.lines[to].first - timeline.lines[from].first).count();
}

void BM_JoinValley(benchmark::State& state)
{
    JoinRig* r = rig();
    if (!r)
    {
        state.SkipWithError("no window");
        return;
    }
    double total = 0.0, startMatch = 0.0, mapCheck = 0.0, sceneAndTerrain = 0.0, vegetation = 0.0, scenery = 0.0,
           matchView = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        r->leave();
        if (state.range(0) == 0)
            r->world->getMapScene().forgetKeptMap();
        r->timeline.lines.clear();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        r->join();
        total += secondsSince(start);
        const LogTimeline& t = r->timeline;
        const size_t creating = t.find("Creating map..");
        const size_t found = t.find("found irrscene file", creating);
        const size_t planting = t.find("Loading vegetation from", found); // the image, a cache or the last planting
        const size_t planted = t.findLast("Patches with Vegetation");
        const size_t created = t.find("Creating map: ", found);
        const size_t teams = t.find("Teams amount", created);
        if (creating == t.lines.size())
            continue; // no map was created: nothing to read the phases from
        startMatch += std::chrono::duration<double>(t.lines[creating].first - start).count();
        mapCheck += between(t, creating, found);
        sceneAndTerrain += between(t, found, planting);
        vegetation += between(t, planting, planted);
        scenery += between(t, planted, created);
        matchView +=
            teams < t.lines.size() ? std::chrono::duration<double>(Clock::now() - t.lines[teams].first).count() : 0.0;
    }
    r->lastJoin = total / static_cast<double>(state.iterations());
    const auto mean = [&](double seconds) {
        return benchmark::Counter(seconds / static_cast<double>(state.iterations()));
    };
    state.counters["s_total"] = mean(total);
    state.counters["s_1_clear_and_loading_screen"] = mean(startMatch);
    state.counters["s_2_archive_check_mount_hash"] = mean(mapCheck);
    state.counters["s_3_scene_trees_terrain_body"] = mean(sceneAndTerrain);
    state.counters["s_4_vegetation"] = mean(vegetation);
    state.counters["s_5_pictures_bodies_octree"] = mean(scenery);
    state.counters["s_6_view_and_first_frame"] = mean(matchView);
    if (r->lastBaseline > 0.0)
        state.counters["join_over_baseline"] = benchmark::Counter(r->lastJoin / r->lastBaseline);
}

// The engine alone: mount the archive, load the same scene into a scene manager without the
// game's node factories, draw one frame of it from the join's camera.
double bareSceneAndFrame(irr::IrrlichtDevice* device, irr::scene::ISceneManager* scene, const JoinRig& r)
{
    const Clock::time_point start = Clock::now();
    device->getFileSystem()->addFileArchive(kMapPath, true, false);
    scene->loadScene(kScene);
    scene->addCameraSceneNode(nullptr, r.cameraPosition, r.cameraTarget);
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    device->run();
    driver->beginScene(true, true, irr::video::SColor(0xff000000));
    scene->drawAll();
    driver->endScene();
    return secondsSince(start);
}

double bareBodies(const std::vector<Triangles>& bodies)
{
    const Clock::time_point start = Clock::now();
    for (const Triangles& corners : bodies)
    {
        btTriangleMesh triangles(true, true);
        for (size_t i = 0; i + 2 < corners.size(); i += 3)
            triangles.addTriangle(corners[i], corners[i + 1], corners[i + 2], false);
        btBvhTriangleMeshShape shape(&triangles, true, true);
        benchmark::DoNotOptimize(shape);
    }
    return secondsSince(start);
}

// Each tree grown once as the tree node grows it: the detailed and the reduced mesh.
double bareTrees(const std::vector<TreeSeed>& trees, const irr::core::array<irr::scene::CTreeGenerator*>& generators)
{
    const Clock::time_point start = Clock::now();
    for (const TreeSeed& tree : trees)
    {
        irr::scene::CTreeGenerator* generator = generators[irr::u32(tree.design)];
        EngineRef<irr::scene::STreeMesh> detailed = adoptRef(generator->generateTree(8, tree.seed, true, 0));
        EngineRef<irr::scene::STreeMesh> reduced = adoptRef(generator->generateTree(4, tree.seed, false, 1));
        benchmark::DoNotOptimize(detailed);
        benchmark::DoNotOptimize(reduced);
    }
    return secondsSince(start);
}

void BM_JoinBaseline(benchmark::State& state)
{
    JoinRig* r = rig();
    if (!r)
    {
        state.SkipWithError("no window");
        return;
    }
    irr::io::IFileSystem* files = r->device->getFileSystem();
    irr::scene::ISceneManager* bare = r->device->getSceneManager()->createNewSceneManager(false);
    const auto& generators = r->world->getMapScene().getSceneNodeFactory()->getTreeGenerators();
    double scene = 0.0, bodies = 0.0, trees = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        bare->clear();
        while (files->getFileArchiveCount() > 0)
            files->removeFileArchive(0u);
        forgetMapResources(r->device);
        state.ResumeTiming();
        scene += bareSceneAndFrame(r->device, bare, *r);
        bodies += bareBodies(r->bodies);
        trees += bareTrees(r->trees, generators);
    }
    bare->clear();
    bare->drop();
    const double runs = static_cast<double>(state.iterations());
    r->lastBaseline = (scene + bodies + trees) / runs;
    state.counters["s_total"] = benchmark::Counter(r->lastBaseline);
    state.counters["s_scene_and_frame"] = benchmark::Counter(scene / runs);
    state.counters["s_bvh"] = benchmark::Counter(bodies / runs);
    state.counters["s_trees"] = benchmark::Counter(trees / runs);
    state.counters["trees"] = benchmark::Counter(static_cast<double>(r->trees.size()));
    state.counters["bodies"] = benchmark::Counter(static_cast<double>(r->bodies.size()));
}

} // namespace

// The baseline first, so the join's run can report its ratio to it. Wall time: the join is
// one thread's work, and the driver's own threads count in both.
BENCHMARK(BM_JoinBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// The first join of the valley (nothing kept of an earlier one), then a next one (the
// planting and the trees' pictures kept from the last).
BENCHMARK(BM_JoinValley)->ArgName("next")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
