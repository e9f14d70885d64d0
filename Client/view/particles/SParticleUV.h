#pragma once

#include <vector2d.h>

namespace irr
{
namespace scene
{
namespace particle
{

// Texture coordinates of one particle quad, for corners 0, 1, 2 and 3 in that order; the
// default covers the whole texture. The presets cut their frames out of one atlas.
struct SParticleUV
{
    SParticleUV() : Corners{{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}} {}
    SParticleUV(const core::vector2df& corner0, const core::vector2df& corner1, const core::vector2df& corner2,
                const core::vector2df& corner3)
        : Corners{corner0, corner1, corner2, corner3}
    {
    }

    core::vector2df Corners[4];
};

} // namespace particle
} // namespace scene
} // namespace irr
