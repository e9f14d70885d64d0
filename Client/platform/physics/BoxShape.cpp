/*
 * Builds a box collision shape from a scene node's bounding box. An off-centre box is wrapped in a
 * compound shape that holds one shifted child, and the shape is scaled by the node's absolute
 * scale.
 */
#include "platform/physics/BoxShape.h"

#include "core/Logger.h"
#include "platform/physics/TransformConversion.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cmath>

namespace physics
{
namespace
{

// Every axis must be finite and strictly positive, so a flat box with an extent of 0 and an
// inverted box with a negative extent are both refused.
bool isUsableBox(const irr::core::aabbox3df& box)
{
    irr::core::vector3df extent = box.getExtent();
    return std::isfinite(extent.X) && std::isfinite(extent.Y) && std::isfinite(extent.Z) && extent.X > 0.f &&
           extent.Y > 0.f && extent.Z > 0.f;
}

} // namespace

std::unique_ptr<BoxShape> BoxShape::create(irr::scene::ISceneNode* node, float mass)
{
    if (!node || !isUsableBox(node->getBoundingBox()))
    {
        Logger::getInstance().logf(1, "Physics: no box for %s, its bounding box is empty",
                                   node ? node->getName() : "a missing node");
        return nullptr;
    }
    const irr::core::aabbox3df& box = node->getBoundingBox();
    // Bullet boxes take half extents: a box from (-1,0,-2) to (3,4,2) has extent (4,4,4), half
    // (2,2,2), and centre (1,2,0), so it goes into a compound.
    auto boxShape = std::make_unique<btBoxShape>(toBullet(box.getExtent() * 0.5f));
    std::unique_ptr<BoxShape> shape;
    // A centre within 1e-6 of the origin (squared length at most 1e-12) counts as centred and
    // needs no compound.
    if (box.getCenter().getLengthSQ() <= 1e-12f)
    {
        shape.reset(new BoxShape(node, mass, std::move(boxShape), nullptr));
    }
    else
    {
        // The compound only points at the child box, so the child is handed to the shape as well,
        // to live as long as the compound does.
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBullet(box.getCenter())), boxShape.get());
        shape.reset(new BoxShape(node, mass, std::move(compound), std::move(boxShape)));
    }
    // The scaling is set after the compound is built, so Bullet scales the child's offset together
    // with its size.
    shape->setLocalScaling(worldScaleOf(node));
    return shape;
}

BoxShape::BoxShape(irr::scene::ISceneNode* node, float mass, std::unique_ptr<btCollisionShape> shape,
                   std::unique_ptr<btCollisionShape> child)
    : CollisionShape(node, mass, std::move(shape), nullptr, std::move(child))
{
}

} // namespace physics
