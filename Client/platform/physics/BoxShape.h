#pragma once

#include "platform/physics/CollisionShape.h"

namespace physics
{

// A box the size of the node's own bounding box. A bounding box whose centre is not
// the node's origin is kept where it is (a compound with one offset child), so the
// collision box covers what the node shows. The local scaling starts at the node's
// absolute scale.
class BoxShape : public CollisionShape
{
public:
    // Null, with a log line, for a null node or an empty or inverted bounding box.
    static std::unique_ptr<BoxShape> create(irr::scene::ISceneNode* node, float mass);

private:
    BoxShape(irr::scene::ISceneNode* node, float mass, std::unique_ptr<btCollisionShape> shape,
             std::unique_ptr<btCollisionShape> child);
};

} // namespace physics
