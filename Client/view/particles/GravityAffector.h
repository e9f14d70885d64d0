#pragma once

#include "view/particles/IPsysAffector.h"

#include <vector3d.h>

namespace irr
{
namespace scene
{
namespace particle
{

// A constant acceleration (gravity, lift, the map's wind) in units per second squared.
class GravityAffector : public IPsysAffector
{
public:
    explicit GravityAffector(const core::vector3df& gravity) : Gravity(gravity) {}
    void affect(Particle& particle, u32, f32 dt) override { particle.velocity += Gravity * dt; }
    const core::vector3df& getGravity() const { return Gravity; }

private:
    core::vector3df Gravity;
};

} // namespace particle
} // namespace scene
} // namespace irr
