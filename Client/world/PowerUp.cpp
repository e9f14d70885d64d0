/*
 * A power-up holds a counted reference to its node and a borrowed physics body. Destroying it
 * queues the body for deletion and takes the node out of the scene.
 */
#include "world/PowerUp.h"

#include "scene/NodeCopy.h"

PowerUp::PowerUp(irr::s32 kind, const irr::core::stringw& name, irr::f32 value) : kind(kind), value(value), name(name)
{
}

PowerUp::~PowerUp()
{
    body.queueForDeletion();
    if (node)
        node->remove();
}

std::unique_ptr<PowerUp> PowerUp::clone() const
{
    auto copy = std::make_unique<PowerUp>(kind, name, value);
    // The clone keeps id 0 and no body.
    copy->node = irr::scene::copyNode(node.get());
    return copy;
}

void PowerUp::setNode(irr::scene::ISceneNode* newNode)
{
    node = shareRef(newNode);
}

void PowerUp::setBody(physics::RigidBody* rigidBody)
{
    // Setting the held body again returns early, so the body it keeps is never queued for
    // deletion.
    if (rigidBody == body.get())
        return;
    body.queueForDeletion();
    body = physics::BodyRef(rigidBody);
}
