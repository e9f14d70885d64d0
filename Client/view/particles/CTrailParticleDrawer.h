#pragma once

#include "view/particles/CParticleDrawer.h"

namespace irr
{
namespace scene
{
namespace particle
{

// Quads stretched along the particle's velocity (or its rotation when it stands still or
// when aligned to it): sparks and streaks. Trail mode 0 centres the quad on the particle,
// 1 lets it reach ahead, 2 behind.
class CTrailParticleDrawer : public CParticleDrawer
{
public:
    CTrailParticleDrawer(bool stretchWithSpeed, bool alignToRotation, u32 trailMode, ParticleBufferPool* pool = nullptr)
        : CParticleDrawer(pool), StretchWithSpeed(stretchWithSpeed), AlignToRotation(alignToRotation),
          TrailMode(trailMode)
    {
    }
    void buildQuad(u32 index, const Particle& particle, const core::vector3df& dir, const core::matrix4& view) override;
    E_PARTICLE_DRAWER_TYPE getDrawerType() const override { return EPDT_TRAIL; }

protected:
    void ageAndBuild(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs,
                     f32 dt) override;

private:
    void writeTrail(u32 index, const Particle& particle, const core::vector3df& dir);

    bool StretchWithSpeed;
    bool AlignToRotation;
    u32 TrailMode;
};

} // namespace particle
} // namespace scene
} // namespace irr
