#pragma once

#include "view/particles/CParticleDrawer.h"

#include <emmintrin.h>

namespace irr
{
namespace scene
{
namespace particle
{

// Quads that face the camera, turned about the view ray by the particle's rotation.x
// (radians).
class CBillboardParticleDrawer : public CParticleDrawer
{
public:
    using CParticleDrawer::CParticleDrawer;
    void buildQuad(u32 index, const Particle& particle, const core::vector3df& dir, const core::matrix4& view) override;
    E_PARTICLE_DRAWER_TYPE getDrawerType() const override { return EPDT_BILLBOARD; }

protected:
    void ageAndBuild(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs,
                     f32 dt) override;

private:
    // The quad from the view's right and up axes (x, y, z, 0), which are the same for every
    // particle.
    void writeBillboard(u32 index, const Particle& particle, const core::vector3df& dir, __m128 viewRight,
                        __m128 viewUp);
};

} // namespace particle
} // namespace scene
} // namespace irr
