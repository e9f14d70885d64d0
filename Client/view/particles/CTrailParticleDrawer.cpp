/*
 * Turns each particle into a quad stretched along its velocity, or along its rotation when aligned
 * to it or nearly still. The quad is widened across the view direction dir by half the particle's
 * width on each side. The virtual buildQuad and the per-frame pass given to ageAndBuildWith both
 * go through writeTrail, so the two produce the same quad.
 */
#include "view/particles/CTrailParticleDrawer.h"

#include "view/particles/ParticleMath.h"

#include <cmath>

namespace irr
{
namespace scene
{
namespace particle
{
namespace
{
bool standsStill(const core::vector3df& velocity)
{
    // Any component above a millionth of a unit per second counts as moving.
    const f32 tolerance = 0.000001f;
    return std::fabs(velocity.X) <= tolerance && std::fabs(velocity.Y) <= tolerance &&
           std::fabs(velocity.Z) <= tolerance;
}
} // namespace

inline void CTrailParticleDrawer::writeTrail(u32 index, const Particle& particle, const core::vector3df& dir)
{
    const core::vector3df d =
        normalized(AlignToRotation || standsStill(particle.velocity) ? particle.rotation : particle.velocity);
    // Crossing with dir keeps the quad's width square to both the view and the trail.
    const core::vector3df side = normalized(dir.crossProduct(d)) * (particle.size.Width * 0.5f);
    core::vector3df length = d * particle.size.Height;
    // Mode 0 spans half the height ahead and half behind, so its total length is the height, as in
    // modes 1 and 2, which span it one way only.
    if (TrailMode == 0)
        length *= 0.5f;
    if (StretchWithSpeed)
    {
        // A particle that started still has nothing to stretch against.
        const f32 start = particle.startVelocity.getLengthSQ();
        if (start > 0.f)
            length *= particle.velocity.getLengthSQ() / start;
    }
    const core::vector3df& p = particle.position;
    if (TrailMode == 1)
        writeQuad(index, particle, dir, p + length + side, p + length - side, p + side, p - side);
    else if (TrailMode == 2)
        writeQuad(index, particle, dir, p + side, p - side, p - length + side, p - length - side);
    else
        writeQuad(index, particle, dir, p + length + side, p + length - side, p - length + side, p - length - side);
}

void CTrailParticleDrawer::buildQuad(u32 index, const Particle& particle, const core::vector3df& dir,
                                     const core::matrix4&)
{
    writeTrail(index, particle, dir);
}

void CTrailParticleDrawer::ageAndBuild(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform,
                                       u32 timeMs, f32 dt)
{
    // The lambda names writeTrail directly rather than the virtual buildQuad.
    ageAndBuildWith(
        localSpace, camera, transform, timeMs, dt,
        [this](u32 index, const Particle& particle, const core::vector3df& dir) { writeTrail(index, particle, dir); });
}

} // namespace particle
} // namespace scene
} // namespace irr
