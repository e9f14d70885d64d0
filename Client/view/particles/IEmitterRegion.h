#pragma once

#include <IReferenceCounted.h>
#include <matrix4.h>
#include <vector3d.h>

namespace irr
{
namespace scene
{
namespace particle
{

// Where an emitter places its particles and, for shaped regions, which way they leave.
class IEmitterRegion : public IReferenceCounted
{
public:
    ~IEmitterRegion() override = default;
    virtual core::vector3df getPoint(const core::matrix4& transform) const = 0;
    virtual bool hasDirection() const = 0;
    virtual core::vector3df getDirection() const = 0;
};

} // namespace particle
} // namespace scene
} // namespace irr
