#include "view/particles/ColorAffectorQ.h"

namespace irr
{
namespace scene
{
namespace particle
{

void ColorAffectorQ::affect(Particle& particle, u32, f32)
{
    particle.colour = particle.startColour.getInterpolated_quadratic(First, Second, lifeFraction(particle));
}

} // namespace particle
} // namespace scene
} // namespace irr
