#pragma once

#include "view/particles/CParticleDrawer.h"

namespace irr
{
namespace scene
{
namespace particle
{

// Quads perpendicular to a facing given by the particle's rotation (Euler degrees; down
// the y axis when zero), turned about that facing towards the camera: rings on the ground.
class COrientedParticleDrawer : public CParticleDrawer
{
public:
    using CParticleDrawer::CParticleDrawer;
    void buildQuad(u32 index, const Particle& particle, const core::vector3df& dir, const core::matrix4& view) override;
    E_PARTICLE_DRAWER_TYPE getDrawerType() const override { return EPDT_ORIENTED; }

protected:
    void ageAndBuild(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs,
                     f32 dt) override;

private:
    void writeOriented(u32 index, const Particle& particle, const core::vector3df& dir);
};

} // namespace particle
} // namespace scene
} // namespace irr
