/*
 * Runs the frame for every drawer kind. update emits new particles and grows the mesh buffer to
 * the live count. It then lets the kind's ageAndBuild age the records, write one quad per live
 * particle and refit the box, and marks the vertices for upload. render then draws the first
 * DrawCount quads. setEmitter sizes the buffers from the emitter's limits ahead of time, and the
 * mesh buffer comes from the pool in the constructor and goes back to it in the destructor.
 */
#include "view/particles/CParticleDrawer.h"

#include "view/particles/CParticleEmitter.h"
#include "view/particles/IPsysAffector.h"
#include "view/particles/ParticleBufferPool.h"
#include "view/particles/ParticleMath.h"

#include <ICameraSceneNode.h>
#include <IVideoDriver.h>

#include <algorithm>

namespace irr
{
namespace scene
{
namespace particle
{
CParticleDrawer::CParticleDrawer(ParticleBufferPool* pool)
    : Pool(shareRef(pool)), MeshBuffer(pool ? pool->take() : adoptRef(new SMeshBuffer()))
{
    // Indices change only when reallocate grows the buffer; vertices are rewritten in every frame
    // that draws.
    MeshBuffer->setHardwareMappingHint(EHM_STATIC, EBT_INDEX);
    MeshBuffer->setHardwareMappingHint(EHM_STREAM, EBT_VERTEX);
}

CParticleDrawer::~CParticleDrawer()
{
    if (Pool)
        Pool->giveBack(std::move(MeshBuffer));
}

IPsysEmitter* CParticleDrawer::createEmitter(
    const core::vector3df& initialRotation, const core::vector3df& rotationSpeed, const core::vector3df& direction,
    const core::vector3di& maxAngleDegrees, u32 minParticlesPerSecond, u32 maxParticlesPerSecond, u32 maxParticles,
    u32 minLifeTime, u32 maxLifeTime, const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize,
    const core::dimension2df& sizeGrowth, video::SColor minStartColour, video::SColor maxStartColour)
{
    EmitterParameters parameters;
    parameters.initialRotation = initialRotation;
    parameters.rotationSpeed = rotationSpeed;
    parameters.direction = direction;
    parameters.maxAngleDegrees = maxAngleDegrees;
    parameters.minParticlesPerSecond = minParticlesPerSecond;
    parameters.maxParticlesPerSecond = maxParticlesPerSecond;
    parameters.maxParticles = maxParticles;
    parameters.minLifeTime = minLifeTime;
    parameters.maxLifeTime = maxLifeTime;
    parameters.minStartSize = minStartSize;
    parameters.maxStartSize = maxStartSize;
    parameters.sizeGrowth = sizeGrowth;
    parameters.minStartColour = minStartColour;
    parameters.maxStartColour = maxStartColour;
    const EngineRef<CParticleEmitter> emitter = adoptRef(new CParticleEmitter(parameters));
    setEmitter(emitter.get());
    // setEmitter has stored its own reference in Emitter, which is what holds the returned emitter
    // once the local reference ends here.
    return emitter.get();
}

void CParticleDrawer::setEmitter(IPsysEmitter* emitter)
{
    if (emitter)
    {
        const EmitterParameters& p = emitter->getParameters();
        // A burst needs maxParticles slots, and a rate needs as many as can live at once: a 2000
        // ms life at 50 per second gives 100.
        if (p.maxParticles != 0)
            reallocate(p.maxParticles);
        else
            reallocate(
                static_cast<u32>(static_cast<f32>(p.maxLifeTime) / 1000.f * static_cast<f32>(p.maxParticlesPerSecond)));
    }
    // A null emitter clears Emitter and leaves the buffers as they are.
    Emitter = shareRef(emitter);
}

void CParticleDrawer::addAffector(IPsysAffector* affector)
{
    if (!affector)
        return;
    Affectors.push_back(shareRef(affector));
}

void CParticleDrawer::reallocate(u32 n)
{
    // An n of 0 means the live count, which is how update sizes the buffer after emitting.
    if (n == 0)
        n = static_cast<u32>(Live.size());
    // 16,384 quads end at vertex 65,535, the last one a 16-bit index can name.
    n = std::min(n, kMaxParticles);
    Live.reserve(n);
    if (Directions.size() < n)
        Directions.resize(n);

    core::array<video::S3DVertex>& vertices = MeshBuffer->Vertices;
    core::array<u16>& indices = MeshBuffer->Indices;
    // Buffers only grow; when they already fit, nothing is marked dirty.
    if (vertices.size() >= 4 * n && indices.size() >= 6 * n)
        return;
    vertices.reallocate(std::max(vertices.size(), 4 * n));
    indices.reallocate(std::max(indices.size(), 6 * n));
    while (vertices.size() < 4 * n || indices.size() < 6 * n)
    {
        for (int corner = 0; corner < 4; ++corner)
            vertices.push_back(video::S3DVertex(0.f, 0.f, 0.f, 0.f, 0.f, 0.f, video::SColor(0), 0.f, 0.f));
        // The quad is the triangles (0, 1, 2) and (2, 1, 3) of its corners.
        const u32 v = vertices.size();
        // The second quad, with v = 8, gets indices 4, 5, 6, 6, 5, 7.
        for (u32 offset : {4u, 3u, 2u, 2u, 3u, 1u})
            indices.push_back(static_cast<u16>(v - offset));
    }
    MeshBuffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CParticleDrawer::emitParticles(bool localSpace, const core::matrix4& transform, u32 timeMs, f32 dt)
{
    if (!Emitter || dt == 0.f)
        return;
    // In local space particles are made in the node's coordinates and carried into its frame only
    // when drawn.
    const core::matrix4& emitting = localSpace ? core::IdentityMatrix : transform;
    if (!Emitter->isBurst())
    {
        // Rate mode makes at most one emit call per frame, and the emitter may still refuse it.
        if (Live.size() < kMaxParticles)
            Emitter->emit(emitting, Live, timeMs, dt, Frames);
        return;
    }
    // A full drawer leaves the rest of the burst for the frames in which records free up.
    const u32 burst = Emitter->getParameters().maxParticles;
    while (Emitter->getEmittedCount() < burst && Live.size() < kMaxParticles)
        Emitter->emit(emitting, Live, timeMs, dt, Frames);
}

void CParticleDrawer::update(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs,
                             f32 dt)
{
    emitParticles(localSpace, transform, timeMs, dt);
    // Must follow emission and precede ageAndBuild: quads are written by raw pointer at indices up
    // to the live count, so the vertex array has to reach that far first.
    reallocate(0);
    ageAndBuild(localSpace, camera, transform, timeMs, dt);
    if (DrawCount != 0)
        MeshBuffer->setDirty(EBT_VERTEX);
}

void CParticleDrawer::render(const core::matrix4&, video::IVideoDriver* driver, bool overrideMaterial)
{
    if (DrawCount == 0 || !driver)
        return;
    if (!overrideMaterial)
        driver->setMaterial(Material);
    // The node has set the world transformation already.
    driver->drawVertexPrimitiveList(MeshBuffer->Vertices.const_pointer(), 4 * DrawCount,
                                    MeshBuffer->Indices.const_pointer(), 2 * DrawCount, video::EVT_STANDARD,
                                    EPT_TRIANGLES, video::EIT_16BIT);
}

} // namespace particle
} // namespace scene
} // namespace irr
