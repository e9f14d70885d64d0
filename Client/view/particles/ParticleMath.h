#pragma once

#include <vector3d.h>

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
#if defined(__SSE__)
    const f32 estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    return estimate * (1.5f - 0.5f * x * estimate * estimate);
#else
    return 1.f / std::sqrt(x);
#endif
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

} // namespace particle
} // namespace scene
} // namespace irr
