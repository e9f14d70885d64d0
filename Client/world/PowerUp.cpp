#include "world/PowerUp.h"
#include "core/Grabbed.h"

#include <ISceneNode.h>

PowerUp::PowerUp(irr::s32 kind, const irr::core::stringw& name, irr::f32 value) : kind(kind), value(value), name(name)
{
}

PowerUp::~PowerUp()
{
    body.queueForDeletion();
    if (node)
    {
        node->remove();
        node->drop();
    }
}

std::unique_ptr<PowerUp> PowerUp::clone() const
{
    auto copy = std::make_unique<PowerUp>(kind, name, value);
    if (node)
    {
        irr::scene::ISceneNode* nodeCopy = node->clone(nullptr, nullptr);
        // A copy without a parent carries its one reference already; setNode takes another.
        copy->setNode(nodeCopy);
        if (nodeCopy && !nodeCopy->getParent())
            nodeCopy->drop();
    }
    return copy;
}

void PowerUp::setNode(irr::scene::ISceneNode* newNode)
{
    replaceGrabbed(node, newNode);
}

void PowerUp::setBody(physics::RigidBody* rigidBody)
{
    if (rigidBody == body.get())
        return;
    body.queueForDeletion();
    body = physics::BodyRef(rigidBody);
}
