/*
 * Builds quads that lie in the plane perpendicular to each particle's facing, with one edge across
 * the line of sight. The per-frame pass and buildQuad both go through writeOriented, so the view
 * matrix goes unused.
 */
#include "view/particles/COrientedParticleDrawer.h"

#include "view/particles/ParticleMath.h"

namespace irr
{
namespace scene
{
namespace particle
{

inline void COrientedParticleDrawer::writeOriented(u32 index, const Particle& particle, const core::vector3df& dir)
{
    core::vector3df facing(0.f, -1.f, 0.f);
    if (particle.rotation.getLength() != 0.f)
    {
        core::matrix4 turn;
        turn.setRotationRadians(particle.rotation * core::DEGTORAD);
        turn.rotateVect(facing);
    }
    // a is perpendicular to both the view direction and the facing, and b to both a and the
    // facing, so a and b span the quad's plane; with facing (0, -1, 0) and dir (0, 0, 1), a = (1,
    // 0, 0) and b = (0, 0, -1), a quad flat in x and z.
    const core::vector3df a = normalized(dir.crossProduct(facing));
    const core::vector3df b = normalized(a.crossProduct(facing));
    const core::vector3df across = a * (particle.size.Width * 0.5f);
    const core::vector3df along = b * (particle.size.Height * 0.5f);
    const core::vector3df& p = particle.position;
    writeQuad(index, particle, dir, p + across + along, p - across + along, p + across - along, p - across - along);
}

void COrientedParticleDrawer::buildQuad(u32 index, const Particle& particle, const core::vector3df& dir,
                                        const core::matrix4&)
{
    writeOriented(index, particle, dir);
}

void COrientedParticleDrawer::ageAndBuild(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform,
                                          u32 timeMs, f32 dt)
{
    ageAndBuildWith(localSpace, camera, transform, timeMs, dt,
                    [this](u32 index, const Particle& particle, const core::vector3df& dir) {
                        writeOriented(index, particle, dir);
                    });
}

} // namespace particle
} // namespace scene
} // namespace irr
