// The leaves of a generated Oak rebuilt every frame, beside a plain loop doing the same
// corner arithmetic on an array; and far away, where a camera creeping along rebuilds
// nothing.
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/CTreeGenerator.h"
#include "scene/ShaderMaterials.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <cmath>
#include <vector>

using namespace irr;

namespace
{

// Each benchmark builds its own copy, so no state carries over from one benchmark to the next; the
// destructor drops the device.
struct LeafScene
{
    LeafScene()
    {
        device = createDevice(video::EDT_NULL);
        device->getLogger()->setLogLevel(ELL_NONE);
        smgr = device->getSceneManager();
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0.f, 8.f, -25.f), core::vector3df(0.f, 8.f, 0.f));
        auto* generator = new scene::CTreeGenerator();
        io::IXMLReader* reader =
            device->getFileSystem()->createXMLReader(BRAKMOR_RUN_DIR "/media/models/trees/Oak.xml");
        generator->loadFromXml(reader);
        if (reader)
            reader->drop();
        scene::STreeMesh* tree = generator->generateTree(8, 1, true, 0);
        shaders = adoptRef(new ShaderMaterials(device->getVideoDriver()));
        group = new scene::CBillboardGroupSceneNode(smgr->getRootSceneNode(), smgr, *shaders);
        // The scene root holds the node, so the reference from new is given back at once; the raw
        // pointer stays usable until the device is dropped.
        group->drop();
        for (u32 i = 0; i < tree->Leaves.size(); ++i)
            group->addBillboard(tree->Leaves[i].Position, tree->Leaves[i].Size, tree->Leaves[i].Color,
                                tree->Leaves[i].Roll);
        tree->drop();
        generator->drop();
        // No scene update runs in the timed loops, so the absolute transforms of the node and the
        // camera are computed here once; updateBillboards and the baseline both read them.
        group->updateAbsolutePosition();
        camera->updateAbsolutePosition();
    }
    ~LeafScene() { device->drop(); }

    IrrlichtDevice* device;
    scene::ISceneManager* smgr;
    scene::ICameraSceneNode* camera;
    EngineRef<ShaderMaterials> shaders;
    scene::CBillboardGroupSceneNode* group;
};

void BM_LeavesNear(benchmark::State& state)
{
    LeafScene scene;
    for (auto _ : state)
    {
        scene.group->updateBillboards();
        // Forces the rebuilt corners to be treated as written, so the rebuild cannot be dropped as
        // unused work.
        benchmark::ClobberMemory();
    }
    state.counters["leaves"] = f64(scene.group->getBillboards().size());
}

// The same corners from the same inputs, without the node: positions, sizes and rolls in
// plain arrays, the camera's position and up fixed.
void BM_LeavesNearBaseline(benchmark::State& state)
{
    LeafScene scene;
    const core::array<scene::CBillboardGroupSceneNode::SBillboard>& leaves = scene.group->getBillboards();
    // Four corners per leaf, sized once, so the timed loop only overwrites and never allocates.
    std::vector<core::vector3df> positions, corners(leaves.size() * 4);
    std::vector<f32> widths, heights, rolls;
    for (u32 i = 0; i < leaves.size(); ++i)
    {
        positions.push_back(leaves[i].Position);
        widths.push_back(leaves[i].Size.Width);
        heights.push_back(leaves[i].Size.Height);
        rolls.push_back(leaves[i].Roll);
    }
    const core::vector3df eye = scene.camera->getAbsolutePosition();
    const core::vector3df up(0.f, 1.f, 0.f);
    const core::matrix4 transform = scene.group->getAbsoluteTransformation();
    for (auto _ : state)
    {
        for (size_t i = 0; i < positions.size(); ++i)
        {
            core::vector3df world = positions[i];
            transform.transformVect(world);
            const core::vector3df view = (world - eye).normalize();
            // The corner axes come from the camera's line of sight. The horizontal axis is the
            // cross product of up and the view direction, and the vertical axis is the cross
            // product of the view direction and that horizontal axis.
            const core::vector3df horizontal = up.crossProduct(view);
            const core::vector3df vertical = view.crossProduct(horizontal);
            const f32 theta = rolls[i] * core::DEGTORAD;
            const f32 c = std::cos(theta), s = std::sin(theta);
            // Roll turns both axes in the leaf's plane. At a roll of 90, c is 0 and s is 1, so h
            // runs along vertical and v along minus horizontal, which turns the quad a quarter.
            const core::vector3df h = (horizontal * c + vertical * s) * (widths[i] * 0.5f);
            const core::vector3df v = (vertical * c - horizontal * s) * (heights[i] * 0.5f);
            // The corners go -h+v, +h+v, +h-v, -h-v, one loop around the quad.
            corners[i * 4] = world - h + v;
            corners[i * 4 + 1] = world + h + v;
            corners[i * 4 + 2] = world + h - v;
            corners[i * 4 + 3] = world - h - v;
        }
        // Marks the corner array as used so the optimiser keeps the loop.
        benchmark::DoNotOptimize(corners.data());
        benchmark::ClobberMemory();
    }
}

// Far away, a camera moving 1 unit a frame (a tank at speed): a rebuild every 32nd frame.
void BM_LeavesFarCreeping(benchmark::State& state)
{
    LeafScene scene;
    f32 x = 0.f;
    for (auto _ : state)
    {
        // x climbs by 1 and wraps after passing 1000: 1000 goes to 1001, then 1001 goes to 0, so
        // the camera sweeps 0 to 1001 along x at z = -1500.
        x = x > 1000.f ? 0.f : x + 1.f;
        scene.camera->setPosition(core::vector3df(x, 8.f, -1500.f));
        // The new position must reach the absolute transform before updateBillboards reads it.
        scene.camera->updateAbsolutePosition();
        scene.group->updateBillboards();
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_LeavesNear);
BENCHMARK(BM_LeavesNearBaseline);
BENCHMARK(BM_LeavesFarCreeping);
// Supplies main, which runs the three registered benchmarks.
BENCHMARK_MAIN();
