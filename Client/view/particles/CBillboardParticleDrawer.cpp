#include "view/particles/CBillboardParticleDrawer.h"

#include <quaternion.h>

#include <cmath>

namespace irr
{
namespace scene
{
namespace particle
{

void CBillboardParticleDrawer::buildQuad(u32 index, const Particle& particle, const core::vector3df& dir,
                                         const core::matrix4& view)
{
    core::vector3df right(view[0], view[4], view[8]);
    core::vector3df up(view[1], view[5], view[9]);
    right *= particle.size.Width * 0.5f;
    up *= particle.size.Height * 0.5f;
    const f32 angle = particle.rotation.X;
    if (angle != 0.f)
    {
        const f32 s = std::sin(angle * 0.5f);
        const core::matrix4 turn =
            core::quaternion(dir.X * s, dir.Y * s, dir.Z * s, std::cos(angle * 0.5f)).getMatrix();
        turn.rotateVect(right);
        turn.rotateVect(up);
    }
    const core::vector3df& p = particle.position;
    writeQuad(index, particle, dir, p + right - up, p - right - up, p + right + up, p - right + up);
}

} // namespace particle
} // namespace scene
} // namespace irr
