// The edge-collapse simplifier beside meshoptimizer's meshopt_simplify on the same
// generated terrain-like meshes (about 10k, 50k and 130k triangles), both asked for half
// of the triangles. Besides the time, each reports the triangles reached and the mean and
// maximum distance of the result from the original surface (over the bounding-box
// diagonal).
#include "SurfaceDistance.h"

#include "core/GameRandom.h"
#include "scene/ProgressiveMeshBuffer.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>
#include <meshoptimizer.h>

#include <malloc.h>

#include <cmath>
#include <vector>

using namespace irr;

namespace
{

const int DistanceSamples = 20000;

struct GeneratedMesh
{
    std::vector<float> positions;
    std::vector<unsigned> indices;
};

// An n x n grid of rolling hills with a little noise: (n - 1)^2 x 2 triangles.
GeneratedMesh makeTerrain(int n)
{
    gameSrand(2024);
    GeneratedMesh mesh;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
        {
            const float height = 3.0f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 1.5f * std::sin(x * 0.23f + z * 0.17f) +
                                 0.2f * gameRandUnit();
            mesh.positions.insert(mesh.positions.end(), {static_cast<float>(x), height, static_cast<float>(z)});
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
        {
            const unsigned a = z * n + x, b = a + 1, c = a + n, d = a + n + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, d, a, d, b});
        }
    return mesh;
}

EngineRef<scene::SMeshBuffer> toBuffer(const GeneratedMesh& mesh)
{
    EngineRef<scene::SMeshBuffer> buffer = adoptRef(new scene::SMeshBuffer());
    for (size_t v = 0; v < mesh.positions.size() / 3; ++v)
        buffer->Vertices.push_back(video::S3DVertex(mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2],
                                                    0, 1, 0, video::SColor(255, 255, 255, 255), 0, 0));
    for (unsigned i : mesh.indices)
        buffer->Indices.push_back(static_cast<u16>(i));
    return buffer;
}

void reportQuality(benchmark::State& state, const GeneratedMesh& original, const GeneratedMesh& result)
{
    const SurfaceDistance distance =
        measureSurfaceDistance(original.positions, original.indices, result.positions, result.indices, DistanceSamples);
    state.counters["tris_in"] = static_cast<double>(original.indices.size() / 3);
    state.counters["tris_out"] = static_cast<double>(result.indices.size() / 3);
    state.counters["mean_dist"] = distance.mean;
    state.counters["max_dist"] = distance.max;
}

void ProgressiveMeshBufferHalf(benchmark::State& state)
{
    const GeneratedMesh original = makeTerrain(static_cast<int>(state.range(0)));
    EngineRef<scene::SMeshBuffer> source = toBuffer(original);
    const u32 target = static_cast<u32>(original.indices.size() / 3 / 2);
    GeneratedMesh result;
    for (auto _ : state)
    {
        scene::ProgressiveMeshBuffer simplifier(source.get());
        simplifier.contract(target);
        EngineRef<scene::IMeshBuffer> reduced = simplifier.getMeshBuffer();
        state.PauseTiming();
        result = GeneratedMesh();
        for (u32 v = 0; v < reduced->getVertexCount(); ++v)
        {
            const core::vector3df& p = reduced->getPosition(v);
            result.positions.insert(result.positions.end(), {p.X, p.Y, p.Z});
        }
        for (u32 i = 0; i < reduced->getIndexCount(); ++i)
            result.indices.push_back(reduced->getIndices()[i]);
        reduced.reset(); // outside the timing, as the copy above
        state.ResumeTiming();
    }
    reportQuality(state, original, result);
}

void MeshoptSimplifyHalf(benchmark::State& state)
{
    const GeneratedMesh original = makeTerrain(static_cast<int>(state.range(0)));
    const size_t targetIndices = original.indices.size() / 3 / 2 * 3;
    GeneratedMesh result;
    result.positions = original.positions; // meshoptimizer keeps the vertices in place
    for (auto _ : state)
    {
        result.indices.resize(original.indices.size());
        const size_t count = meshopt_simplify(result.indices.data(), original.indices.data(), original.indices.size(),
                                              original.positions.data(), original.positions.size() / 3,
                                              sizeof(float) * 3, targetIndices, 1.0f, 0, nullptr);
        result.indices.resize(count);
        benchmark::DoNotOptimize(result.indices.data());
    }
    reportQuality(state, original, result);
}

// Freed memory stays with the process. By default glibc hands large blocks back to the
// kernel, and each iteration then pays page faults whose count depends on what ran before
// in the same process: meshopt_simplify measured anywhere from 21 to 57 ms at 130k
// triangles depending on the benchmark before it. Kept memory times the work itself.
void keepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace

// 72, 159 and 256 vertices a side: 10,082, 49,928 and 130,050 triangles.
BENCHMARK(ProgressiveMeshBufferHalf)->Arg(72)->Arg(159)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(MeshoptSimplifyHalf)->Arg(72)->Arg(159)->Arg(256)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    keepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
