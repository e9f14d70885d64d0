/*
 * Holds everything Bullet reads for one shape and checks what goes into it. A mass that is
 * negative, NaN or infinite is turned into 0, a static body, and a scale with an unusable
 * component is ignored. The inertia handed to the body is computed from the mass on request,
 * against whatever scaling the shape has at that moment.
 */
#include "platform/physics/CollisionShape.h"

#include "core/Logger.h"
#include "platform/physics/TransformConversion.h"

#include <cmath>

namespace physics
{
namespace
{

bool isUsableScale(float v)
{
    // A zero component would flatten the shape along that axis, and NaN or infinity would make its
    // bounds meaningless.
    return std::isfinite(v) && v != 0.f;
}

float checkedMass(float mass)
{
    // For example, -5 or NaN comes back as 0 with a log line, while 0 itself passes silently as a
    // static body.
    if (std::isfinite(mass) && mass >= 0.f)
        return mass;
    Logger::getInstance().logf(1, "Physics: mass %f refused, the body is made static", mass);
    return 0.f;
}

} // namespace

CollisionShape::CollisionShape(irr::scene::ISceneNode* node, float mass, std::unique_ptr<btCollisionShape> bulletShape,
                               std::unique_ptr<btTriangleMesh> triangles, std::unique_ptr<btCollisionShape> child,
                               std::shared_ptr<const void> shared)
    : node(shareRef(node)), mass(checkedMass(mass)), triangles(std::move(triangles)), child(std::move(child)),
      shared(std::move(shared)), shape(std::move(bulletShape))
{
}

CollisionShape::~CollisionShape()
{
    // The Bullet shape goes first, before the triangle data, the child and the shared data that it
    // reads.
    shape.reset();
}

void CollisionShape::setLocalScaling(const irr::core::vector3df& scaling)
{
    if (!isUsableScale(scaling.X) || !isUsableScale(scaling.Y) || !isUsableScale(scaling.Z))
    {
        Logger::getInstance().logf(1, "Physics: local scaling (%f, %f, %f) refused", scaling.X, scaling.Y, scaling.Z);
        return;
    }
    shape->setLocalScaling(toBullet(scaling));
}

irr::core::vector3df CollisionShape::getLocalScaling() const
{
    return toEngine(shape->getLocalScaling());
}

btVector3 CollisionShape::localInertia() const
{
    btVector3 inertia(0, 0, 0);
    // A mass of 0 leaves the inertia at zero, which Bullet expects for a static body.
    if (mass > 0.f)
        shape->calculateLocalInertia(mass, inertia);
    return inertia;
}

} // namespace physics
