// The whole map load of tundra with its environment (vegetation_LOD 3, a joined player; 0
// for the load without it),
// beside the least any client must do for the same map: the engine's bare scene load plus
// a bare Bullet BVH build over the same terrain and scenery triangles.
#include "BenchDevice.h"

#include "platform/physics/PhysicsWorld.h"
#include "world/World.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <CDynamicMeshBuffer.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{

const char* const kTundra = "media/maps/tundra.map";

// The settings file benchDevice() points the settings service at.
void writeBenchSettings(const std::string& text)
{
    // The name carries this process's id, and the temporary stream is closed at the end of the
    // statement, so the text is on disk before the next line runs.
    std::ofstream(std::filesystem::temp_directory_path() / ("world-bench-" + std::to_string(getpid()) + ".ini"))
        << text;
}

// The argument is vegetation_LOD: 0 loads the map without its vegetation.
void BM_WorldLoadMapTundraEnvironment(benchmark::State& state)
{
    irr::IrrlichtDevice* device = benchDevice();
    // This is written before the World is made; for Arg(3) the file holds
    // "[video]\r\nvegetation_LOD=3\r\n".
    writeBenchSettings("[video]\r\nvegetation_LOD=" + std::to_string(state.range(0)) + "\r\n");
    World world(device);
    world.getLocalPlayer()->setId(7);
    for (auto _ : state)
    {
        // Clearing the last load and making a fresh physics world stay out of the timing, so only
        // loadMap is measured.
        state.PauseTiming();
        device->getSceneManager()->clear();
        world.clear();
        world.setPhysicsWorld(world.makePhysicsWorld());
        state.ResumeTiming();
        bool loaded = world.getMapScene().loadMap(std::make_unique<Map>("bench", kTundra, 600, 16, false));
        benchmark::DoNotOptimize(loaded);
    }
    // Emptying the file after the run means this run's LOD value does not stay for later
    // benchmarks in the process.
    writeBenchSettings("");
}

// Reads indices three at a time, and a trailing one or two are left out: with 7 indices, triangles
// start at 0 and 3, and index 6 is skipped. Each corner goes through place before Bullet sees it.
void addTriangles(btTriangleMesh& triangles, const irr::scene::IMeshBuffer& buffer, const irr::core::matrix4& place)
{
    const irr::u32 count = buffer.getIndexCount();
    for (irr::u32 i = 0; i + 2 < count; i += 3)
    {
        btVector3 corner[3];
        for (int k = 0; k < 3; ++k)
        {
            // A 32-bit buffer's index array is read as u32; otherwise it is read as 16-bit through
            // getIndices().
            const irr::u32 index = buffer.getIndexType() == irr::video::EIT_32BIT
                                       ? reinterpret_cast<const irr::u32*>(buffer.getIndices())[i + k]
                                       : buffer.getIndices()[i + k];
            irr::core::vector3df p = buffer.getPosition(index);
            place.transformVect(p);
            corner[k] = btVector3(p.X, p.Y, p.Z);
        }
        triangles.addTriangle(corner[0], corner[1], corner[2], false);
    }
}

void BM_BareSceneAndBvhTundra(benchmark::State& state)
{
    irr::IrrlichtDevice* device = benchDevice();
    irr::scene::ISceneManager* smgr = device->getSceneManager();
    irr::io::IFileSystem* files = device->getFileSystem();
    for (auto _ : state)
    {
        state.PauseTiming();
        smgr->clear();
        // Every archive is unmounted while paused, so each iteration mounts tundra from scratch.
        while (files->getFileArchiveCount() > 0)
            files->removeFileArchive(0u);
        state.ResumeTiming();
        files->addFileArchive(kTundra, true, false);
        smgr->loadScene("tundra/tundra.irr");
        btTriangleMesh triangles(true, true);
        if (auto* terrain = static_cast<irr::scene::ITerrainSceneNode*>(smgr->getSceneNodeFromName("terrain")))
        {
            // LOD 0 is the terrain's full resolution, copied into a buffer with 32-bit indices.
            irr::scene::CDynamicMeshBuffer buffer(irr::video::EVT_2TCOORDS, irr::video::EIT_32BIT);
            terrain->getMeshBufferForLOD(buffer, 0);
            irr::core::matrix4 scale;
            scale.setScale(terrain->getScale());
            addTriangles(triangles, buffer, scale);
        }
        irr::core::array<irr::scene::ISceneNode*> nodes;
        smgr->getSceneNodesFromType(irr::scene::ESNT_MESH, nodes);
        for (irr::u32 n = 0; n < nodes.size(); ++n)
        {
            // The absolute transform is refreshed by hand, since the freshly loaded scene has not
            // been drawn yet.
            nodes[n]->updateAbsolutePosition();
            irr::scene::IMesh* mesh = static_cast<irr::scene::IMeshSceneNode*>(nodes[n])->getMesh();
            for (irr::u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b)
                addTriangles(triangles, *mesh->getMeshBuffer(b), nodes[n]->getAbsoluteTransformation());
        }
        // The BVH is built in this constructor, which is the work being timed. The shape is
        // destroyed before triangles because it was declared after it.
        btBvhTriangleMeshShape shape(&triangles, true, true);
        benchmark::DoNotOptimize(&shape);
    }
}

} // namespace

BENCHMARK(BM_WorldLoadMapTundraEnvironment)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSceneAndBvhTundra)->Unit(benchmark::kMillisecond);
