#pragma once

#include "view/particles/SParticleUV.h"

#include <IReferenceCounted.h>
#include <SColor.h>
#include <dimension2d.h>
#include <vector3d.h>

#include <vector>

namespace irr
{
namespace scene
{
namespace particle
{

// One particle. Records are recycled through their drawer's free list, so a running effect
// allocates none; a default record has every field 0 and the whole texture.
class Particle : public IReferenceCounted
{
public:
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

// Particles of a drawer in creation order; the drawer holds one reference to each.
using ParticleArray = std::vector<Particle*>;

} // namespace particle
} // namespace scene
} // namespace irr
