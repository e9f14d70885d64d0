#pragma once

#include "view/particles/SParticleUV.h"

#include <SColor.h>
#include <dimension2d.h>
#include <vector3d.h>

namespace irr
{
namespace scene
{
namespace particle
{

// One particle: a plain record, held by value in its drawer's ParticleArray. A default record
// has every field 0 and the whole texture.
struct Particle
{
    core::dimension2df size;
    core::dimension2df growth; // added to size per second
    core::dimension2df startSize;
    core::vector3df position; // world, or node-local in local space
    core::vector3df velocity; // units per second
    core::vector3df startVelocity;
    // Euler degrees for oriented quads; x is an angle in radians for billboards; the
    // fallback direction of trails.
    core::vector3df rotation;
    core::vector3df initialRotation;
    core::vector3df rotationSpeed; // added to rotation per second
    SParticleUV uv;
    video::SColor colour{0};
    video::SColor startColour{0};
    u32 startTime = 0; // ms
    f32 life = 0.f; // seconds
    f32 age = 0.f; // seconds
};

} // namespace particle
} // namespace scene
} // namespace irr
