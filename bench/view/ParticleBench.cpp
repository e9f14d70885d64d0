// 2,000 live billboard particles updated and built every frame on the null driver: our
// particle system node beside the engine's own particle node with a point emitter of the
// same rate, life and size, each alone in a scene with a camera. Both run in the same
// process with the same frame times (17 ms: one particle a frame at 60 per second, kept for
// 2,000 frames). "allocs" is the heap allocations per frame once the effect is warm,
// counted by a replaced operator new; "live" the particles drawn in a frame.
//   build/rel/bench/view/particle_bench
#include "AllocationCount.h"

#include "view/particles/CParticleSystem.h"
#include "view/particles/IParticleDrawer.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

namespace
{
using irr::core::vector3df;

constexpr irr::u32 kRate = 60; // particles per second
constexpr irr::u32 kFrameMs = 17; // just above 1/60 s: one particle every frame
constexpr irr::u32 kLifeMs = 2000 * kFrameMs;
constexpr irr::u32 kWarmFrames = 2100; // past one whole life: 2,000 alive, records recycled
const irr::core::dimension2df kSize(1.f, 1.f);

// A null device with a camera in front of the emitter.
struct Scene
{
    Scene()
    {
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_ERROR;
        device = irr::createDeviceEx(parameters);
        smgr = device->getSceneManager();
        driver = device->getVideoDriver();
        smgr->addCameraSceneNode(nullptr, vector3df(0.f, 0.f, -30.f), vector3df(0.f, 0.f, 0.f));
    }
    ~Scene() { device->drop(); }

    irr::IrrlichtDevice* device;
    irr::scene::ISceneManager* smgr;
    irr::video::IVideoDriver* driver;
};

// One frame of the scene at the device's clock: the engine's node moves its particles when
// it is registered, ours while it is drawn, so both go through the whole scene pass.
void frame(Scene& scene, irr::u32& timeMs)
{
    timeMs += kFrameMs;
    scene.device->getTimer()->setTime(timeMs);
    scene.driver->beginScene(true, true, irr::video::SColor(0));
    scene.smgr->drawAll();
    scene.driver->endScene();
}

void runFrames(benchmark::State& state, Scene& scene)
{
    irr::u32 timeMs = 1000;
    for (irr::u32 i = 0; i < kWarmFrames; ++i)
        frame(scene, timeMs);
    // Two triangles a particle; nothing else in the scene draws.
    const irr::u32 live = scene.driver->getPrimitiveCountDrawn() / 2;
    const uint64_t before = heapAllocationCount();
    for (auto _ : state)
        frame(scene, timeMs);
    state.counters["allocs"] = static_cast<double>(heapAllocationCount() - before) / state.iterations();
    state.counters["live"] = live;
}

void ownParticleSystem(benchmark::State& state)
{
    Scene scene;
    auto* node = new irr::scene::CParticleSystem(scene.smgr->getRootSceneNode(), scene.smgr, -1);
    node->addBillboardDrawer()->createEmitter(vector3df(), vector3df(), vector3df(0.f, 0.1f, 0.f),
                                              irr::core::vector3di(0, 0, 0), kRate, kRate, 0, kLifeMs, kLifeMs, kSize,
                                              kSize, irr::core::dimension2df(), irr::video::SColor(0xFFFFFFFF),
                                              irr::video::SColor(0xFFFFFFFF));
    node->drop();
    runFrames(state, scene);
}

void engineParticleSystem(benchmark::State& state)
{
    Scene scene;
    irr::scene::IParticleSystemSceneNode* node = scene.smgr->addParticleSystemSceneNode(false);
    irr::scene::IParticleEmitter* emitter =
        node->createPointEmitter(vector3df(0.f, 0.0001f, 0.f), kRate, kRate, irr::video::SColor(0xFFFFFFFF),
                                 irr::video::SColor(0xFFFFFFFF), kLifeMs, kLifeMs, 0, kSize, kSize);
    node->setEmitter(emitter);
    emitter->drop();
    runFrames(state, scene);
}
} // namespace

BENCHMARK(ownParticleSystem)->Unit(benchmark::kMicrosecond);
BENCHMARK(engineParticleSystem)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
