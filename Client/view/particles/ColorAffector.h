#pragma once

#include "view/particles/IPsysAffector.h"

#include <SColor.h>

namespace irr
{
namespace scene
{
namespace particle
{

// Fades the particle from its start colour to the target over its life, rounding each
// channel to the nearest integer.
class ColorAffector : public IPsysAffector
{
public:
    explicit ColorAffector(video::SColor target) : Target(target) {}
    void affect(Particle& particle, u32 timeMs, f32 dt) override;
    video::SColor getTarget() const { return Target; }

private:
    video::SColor Target;
};

} // namespace particle
} // namespace scene
} // namespace irr
