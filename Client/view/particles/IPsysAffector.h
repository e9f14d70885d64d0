#pragma once

#include "view/particles/Particle.h"

#include <IReferenceCounted.h>

namespace irr
{
namespace scene
{
namespace particle
{

// Changes a particle as it ages (colour fading, gravity); run once per frame with time.
// Named apart from the engine's own affector interface, whose name its library exports.
class IPsysAffector : public IReferenceCounted
{
public:
    ~IPsysAffector() override = default;
    virtual void affect(Particle& particle, u32 timeMs, f32 dt) = 0;

protected:
    // How far the particle is through its life, 0..1.
    static f32 lifeFraction(const Particle& particle)
    {
        if (particle.life <= 0.f)
            return 1.f;
        const f32 f = particle.age / particle.life;
        return f < 0.f ? 0.f : (f > 1.f ? 1.f : f);
    }
};

} // namespace particle
} // namespace scene
} // namespace irr
