#pragma once

#include <vector3d.h>

#include <cmath>
#include <emmintrin.h>

namespace irr
{
namespace scene
{
namespace particle
{

// 1 / sqrt(x) for x > 0, to about single precision: the processor's estimate refined by one
// Newton step, a fraction of the cost of a square root and a division.
inline f32 reciprocalSquareRoot(f32 x)
{
    const f32 estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    return estimate * (1.5f - 0.5f * x * estimate * estimate);
}

// The vector scaled to length 1, left as it is when of length 0. Every quad needs one or
// more of these each frame; the engine's own normalize goes through double precision and was
// the largest cost of building quads.
inline core::vector3df normalized(const core::vector3df& v)
{
    const f32 lengthSQ = v.X * v.X + v.Y * v.Y + v.Z * v.Z;
    if (lengthSQ == 0.f)
        return v;
    return v * reciprocalSquareRoot(lengthSQ);
}

// The vector in four lanes: x, y, z and 0. Each lane of an SSE operation then does what the
// engine's vector code does to that coordinate, to the bit.
inline __m128 lanesOf(const core::vector3df& v)
{
    return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.X)), _mm_load_ss(&v.Z));
}

inline core::vector3df vectorOf(__m128 lanes)
{
    alignas(16) f32 f[4];
    _mm_store_ps(f, lanes);
    return core::vector3df(f[0], f[1], f[2]);
}

} // namespace particle
} // namespace scene
} // namespace irr
