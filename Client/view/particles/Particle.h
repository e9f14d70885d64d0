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
    // The fields the frame reads first, so that a frame touches as few cache lines as it can;
    // those read only when a particle is made or by the affectors at the end.
    f32 age = 0.f; // seconds
    f32 life = 0.f; // seconds
    u32 startTime = 0; // ms
    core::vector3df position; // world, or node-local in local space
    core::vector3df velocity; // units per second
    core::dimension2df size;
    core::dimension2df growth; // added to size per second
    // Euler degrees for oriented quads; x is an angle in radians for billboards; the
    // fallback direction of trails.
    core::vector3df rotation;
    core::vector3df rotationSpeed; // added to rotation per second
    video::SColor colour{0};
    SParticleUV uv;
    video::SColor startColour{0};
    core::vector3df startVelocity;
    core::dimension2df startSize;
    core::vector3df initialRotation;
};

} // namespace particle
} // namespace scene
} // namespace irr
