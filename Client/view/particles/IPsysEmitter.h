#pragma once

#include "view/particles/ParticleArray.h"
#include "view/particles/SParticleUV.h"

#include <IReferenceCounted.h>
#include <SColor.h>
#include <dimension2d.h>
#include <irrArray.h>
#include <matrix4.h>
#include <vector3d.h>

namespace irr
{
namespace scene
{
namespace particle
{

// The fourteen values an emitter is made with, in the order createEmitter takes them.
struct EmitterParameters
{
    core::vector3df initialRotation; // all zero: the particle takes the node's rotation
    core::vector3df rotationSpeed;
    core::vector3df direction; // units per second, before the random turn
    core::vector3di maxAngleDegrees;
    u32 minParticlesPerSecond = 0; // 0 selects burst mode
    u32 maxParticlesPerSecond = 0;
    u32 maxParticles = 0; // over the emitter's whole life; 0 = unlimited
    u32 minLifeTime = 0; // ms
    u32 maxLifeTime = 0; // ms
    core::dimension2df minStartSize;
    core::dimension2df maxStartSize;
    core::dimension2df sizeGrowth; // per second
    video::SColor minStartColour{0};
    video::SColor maxStartColour{0};
};

// Decides when a drawer gets a new particle and with which values. The parameters are
// readable by the drawer, which sizes its records from them and loops a burst. Named apart
// from the engine's own emitter interface, whose name its library exports.
class IPsysEmitter : public IReferenceCounted
{
public:
    explicit IPsysEmitter(const EmitterParameters& parameters) : Parameters(parameters) {}
    ~IPsysEmitter() override = default;

    // Creates at most one particle from the emitting transformation.
    virtual void emit(const core::matrix4& transform, ParticleArray& live, u32 timeMs, f32 dt,
                      const core::array<SParticleUV>& frames) = 0;
    // Appends the particle to `live`, into a spare record when there is one.
    virtual void createParticle(const core::vector3df& point, const core::matrix4& transform, ParticleArray& live,
                                u32 timeMs, const core::array<SParticleUV>& frames) = 0;

    const EmitterParameters& getParameters() const { return Parameters; }
    bool isBurst() const { return Parameters.minParticlesPerSecond == 0; }
    u32 getEmittedCount() const { return EmittedCount; }

protected:
    EmitterParameters Parameters;
    u32 EmittedCount = 0;
};

} // namespace particle
} // namespace scene
} // namespace irr
