/*
 * Builds camera-facing quads into the shared mesh buffer. Each frame ageAndBuild reads the
 * camera's right and up axes once, as four-float lanes. It hands ageAndBuildWith a lambda that
 * calls writeBillboard for each live particle, and buildQuad does the same for one quad from a
 * given view matrix. writeBillboard scales the axes by half the particle's size and stores the
 * four vertices with vector writes. Only particles with a nonzero rotation.x go through
 * writeTurned, which first turns both axes about the particle's view direction.
 */
#include "view/particles/CBillboardParticleDrawer.h"

#include "view/particles/ParticleMath.h"

#include <S3DVertex.h>
#include <quaternion.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace irr
{
namespace scene
{
namespace particle
{

namespace
{
// A vertex is nine floats: position at 0-2, normal at 3-5, the colour's 32 bits at float 6 and
// texture coordinates at 7-8, so the corners of a quad start at floats 0, 9, 18 and 27 of v.
static_assert(sizeof(video::S3DVertex) == 36 && offsetof(video::S3DVertex, Normal) == 12 &&
                  offsetof(video::S3DVertex, Color) == 24 && offsetof(video::S3DVertex, TCoords) == 28,
              "the quad is written as floats in the engine's vertex layout");

// Elements 0, 4 and 8 of the view matrix hold the camera's right axis in world coordinates, and
// elements 1, 5 and 9 its up axis; with no camera the identity gives (1, 0, 0) and (0, 1, 0).
core::vector3df viewRightOf(const core::matrix4& view)
{
    return core::vector3df(view[0], view[4], view[8]);
}

core::vector3df viewUpOf(const core::matrix4& view)
{
    return core::vector3df(view[1], view[5], view[9]);
}

// The arithmetic of writeQuad with p ± r ± u, four lanes at a time (lanesOf), into the quad
// at v. A vertex is written as its position (whose spare lane the next store overwrites), its
// normal with the colour, and its texture corner.
inline void writeCorners(f32* v, const Particle& particle, const core::vector3df& dir, __m128 right, __m128 up)
{
    const __m128 p = lanesOf(particle.position);
    const __m128 plusRight = _mm_add_ps(p, right);
    const __m128 minusRight = _mm_sub_ps(p, right);
    // Sign bits in lanes 0-2 only: the XOR below turns dir into the normal -dir and leaves lane 3
    // for the colour's bits, which the OR then sets.
    const __m128 negate = _mm_castsi128_ps(_mm_set_epi32(0, INT32_MIN, INT32_MIN, INT32_MIN));
    const __m128 colour = _mm_castsi128_ps(_mm_set_epi32(static_cast<int>(particle.colour.color), 0, 0, 0));
    const __m128 normalAndColour = _mm_or_ps(_mm_xor_ps(lanesOf(dir), negate), colour);
    // Loads texture corners 0 and 1 together as (u0, v0, u1, v1); storel writes the low pair and
    // storeh the high pair.
    const __m128 uv01 = _mm_loadu_ps(&particle.uv.Corners[0].X);
    const __m128 uv23 = _mm_loadu_ps(&particle.uv.Corners[2].X);
    _mm_storeu_ps(v, _mm_sub_ps(plusRight, up));
    _mm_storeu_ps(v + 3, normalAndColour);
    _mm_storel_pi(reinterpret_cast<__m64*>(v + 7), uv01);
    _mm_storeu_ps(v + 9, _mm_sub_ps(minusRight, up));
    _mm_storeu_ps(v + 12, normalAndColour);
    _mm_storeh_pi(reinterpret_cast<__m64*>(v + 16), uv01);
    _mm_storeu_ps(v + 18, _mm_add_ps(plusRight, up));
    _mm_storeu_ps(v + 21, normalAndColour);
    _mm_storel_pi(reinterpret_cast<__m64*>(v + 25), uv23);
    _mm_storeu_ps(v + 27, _mm_add_ps(minusRight, up));
    _mm_storeu_ps(v + 30, normalAndColour);
    // This last store covers floats 34 and 35, the end of the quad, so no write reaches the next
    // quad's vertices.
    _mm_storeh_pi(reinterpret_cast<__m64*>(v + 34), uv23);
}

// A quad turned about the view ray by rotation.x; apart from the frame's loop, which then
// keeps its values in registers for the many particles that do not turn.
__attribute__((noinline)) void writeTurned(f32* v, const Particle& particle, const core::vector3df& dir,
                                           __m128 viewRight, __m128 viewUp)
{
    core::vector3df right = vectorOf(viewRight) * (particle.size.Width * 0.5f);
    core::vector3df up = vectorOf(viewUp) * (particle.size.Height * 0.5f);
    const f32 angle = particle.rotation.X;
    const f32 s = std::sin(angle * 0.5f);
    // The unit quaternion (dir * sin(a/2), cos(a/2)) turns about dir, which the frame's pass has
    // normalized; a = pi gives s = 1 and w = 0, a half turn that negates both right and up.
    const core::matrix4 turn = core::quaternion(dir.X * s, dir.Y * s, dir.Z * s, std::cos(angle * 0.5f)).getMatrix();
    turn.rotateVect(right);
    turn.rotateVect(up);
    writeCorners(v, particle, dir, lanesOf(right), lanesOf(up));
}
} // namespace

inline void CBillboardParticleDrawer::writeBillboard(u32 index, const Particle& particle, const core::vector3df& dir,
                                                     __m128 viewRight, __m128 viewUp)
{
    f32* v = reinterpret_cast<f32*>(quadVertices(index));
    // An exact compare: any nonzero angle, however small, takes the slower out-of-line path.
    if (particle.rotation.X != 0.f)
        writeTurned(v, particle, dir, viewRight, viewUp);
    else
        writeCorners(v, particle, dir, _mm_mul_ps(viewRight, _mm_set1_ps(particle.size.Width * 0.5f)),
                     _mm_mul_ps(viewUp, _mm_set1_ps(particle.size.Height * 0.5f)));
}

void CBillboardParticleDrawer::buildQuad(u32 index, const Particle& particle, const core::vector3df& dir,
                                         const core::matrix4& view)
{
    writeBillboard(index, particle, dir, lanesOf(viewRightOf(view)), lanesOf(viewUpOf(view)));
}

void CBillboardParticleDrawer::ageAndBuild(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform,
                                           u32 timeMs, f32 dt)
{
    const core::matrix4 view = viewMatrixOf(camera);
    const __m128 right = lanesOf(viewRightOf(view));
    const __m128 up = lanesOf(viewUpOf(view));
    ageAndBuildWith(localSpace, camera, transform, timeMs, dt,
                    [&](u32 index, const Particle& particle, const core::vector3df& dir) {
                        writeBillboard(index, particle, dir, right, up);
                    });
}

} // namespace particle
} // namespace scene
} // namespace irr
