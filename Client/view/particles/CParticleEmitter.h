#pragma once

#include "core/EngineRef.h"
#include "view/particles/IPsysEmitter.h"

namespace irr
{
namespace scene
{
namespace particle
{

class IEmitterRegion;

// The one emitter kind: a point region, a burst of maxParticles or a rate drawn anew each
// frame, and random life, size and colour mix, turn and texture frame. All chance comes
// from gameRand(), drawn in a fixed order so that a seeded run repeats.
class CParticleEmitter : public IPsysEmitter
{
public:
    explicit CParticleEmitter(const EmitterParameters& parameters);
    ~CParticleEmitter() override;
    CParticleEmitter(const CParticleEmitter&) = delete;
    CParticleEmitter& operator=(const CParticleEmitter&) = delete;

    void emit(const core::matrix4& transform, ParticleArray& live, u32 timeMs, f32 dt,
              const core::array<SParticleUV>& frames) override;
    void createParticle(const core::vector3df& point, const core::matrix4& transform, ParticleArray& live, u32 timeMs,
                        const core::array<SParticleUV>& frames) override;

    // Whether a particle may be made now; counts it and, in rate mode, the time.
    bool canEmit(f32 dt);
    // The direction turned by a random angle up to maxAngleDegrees about each axis.
    core::vector3df turnDirection(const core::vector3df& direction) const;
    f32 getTimeSinceEmission() const { return TimeSinceEmission; }

private:
    EngineRef<IEmitterRegion> Region;
    f32 TimeSinceEmission = 0.f;
};

} // namespace particle
} // namespace scene
} // namespace irr
