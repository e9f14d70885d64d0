#include "view/particles/CBillboardParticleDrawer.h"

#include <quaternion.h>

#include <cmath>

namespace irr
{
namespace scene
{
namespace particle
{

namespace
{
core::vector3df viewRightOf(const core::matrix4& view)
{
    return core::vector3df(view[0], view[4], view[8]);
}

core::vector3df viewUpOf(const core::matrix4& view)
{
    return core::vector3df(view[1], view[5], view[9]);
}

// Turns the quad's half axes about the view ray; apart from the frame's loop, which then
// stays small enough to be inlined for the many particles that do not turn.
__attribute__((noinline)) void turnAboutViewRay(f32 angle, const core::vector3df& dir, core::vector3df& right,
                                                core::vector3df& up)
{
    const f32 s = std::sin(angle * 0.5f);
    const core::matrix4 turn = core::quaternion(dir.X * s, dir.Y * s, dir.Z * s, std::cos(angle * 0.5f)).getMatrix();
    turn.rotateVect(right);
    turn.rotateVect(up);
}
} // namespace

inline void CBillboardParticleDrawer::writeBillboard(u32 index, const Particle& particle, const core::vector3df& dir,
                                                     const core::vector3df& viewRight, const core::vector3df& viewUp)
{
    core::vector3df right = viewRight * (particle.size.Width * 0.5f);
    core::vector3df up = viewUp * (particle.size.Height * 0.5f);
    const f32 angle = particle.rotation.X;
    if (angle != 0.f)
        turnAboutViewRay(angle, dir, right, up);
    const core::vector3df& p = particle.position;
    writeQuad(index, particle, dir, p + right - up, p - right - up, p + right + up, p - right + up);
}

void CBillboardParticleDrawer::buildQuad(u32 index, const Particle& particle, const core::vector3df& dir,
                                         const core::matrix4& view)
{
    writeBillboard(index, particle, dir, viewRightOf(view), viewUpOf(view));
}

void CBillboardParticleDrawer::ageAndBuild(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform,
                                           u32 timeMs, f32 dt)
{
    const core::matrix4 view = viewMatrixOf(camera);
    const core::vector3df right = viewRightOf(view);
    const core::vector3df up = viewUpOf(view);
    ageAndBuildWith(localSpace, camera, transform, timeMs, dt,
                    [&](u32 index, const Particle& particle, const core::vector3df& dir) {
                        writeBillboard(index, particle, dir, right, up);
                    });
}

} // namespace particle
} // namespace scene
} // namespace irr
