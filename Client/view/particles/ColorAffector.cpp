#include "view/particles/ColorAffector.h"

namespace irr
{
namespace scene
{
namespace particle
{

void ColorAffector::affect(Particle& particle, u32, f32)
{
    particle.colour = Target.getInterpolated(particle.startColour, lifeFraction(particle));
}

} // namespace particle
} // namespace scene
} // namespace irr
