#pragma once

#include "view/particles/IEmitterRegion.h"

namespace irr
{
namespace scene
{
namespace particle
{

// Emits at the origin of the emitting transformation, in the emitter's own direction.
class CPointRegion : public IEmitterRegion
{
public:
    core::vector3df getPoint(const core::matrix4& transform) const override;
    bool hasDirection() const override { return false; }
    core::vector3df getDirection() const override { return core::vector3df(0.f, 0.f, 0.f); }
};

} // namespace particle
} // namespace scene
} // namespace irr
