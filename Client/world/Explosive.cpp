/*
 * Keeps an explosive's node and body in step with its fields; the body goes to its world's
 * deletion queue when replaced or at destruction.
 */
#include "world/Explosive.h"

#include <ISceneNode.h>

Explosive::~Explosive()
{
    body.queueForDeletion();
}

void Explosive::setBody(physics::RigidBody* rigidBody)
{
    // Setting the held body again must not queue it for deletion while it stays in use.
    if (rigidBody == body.get())
        return;
    body.queueForDeletion();
    body = physics::BodyRef(rigidBody);
}

void Explosive::moveTo(const irr::core::vector3df& value)
{
    position = value;
    if (irr::scene::ISceneNode* node = getNode())
    {
        node->setPosition(value);
        node->updateAbsolutePosition();
    }
}

void Explosive::copyExplosiveFrom(const Explosive& other)
{
    position = other.position;
    damage = other.damage;
    radius = other.radius;
    owner = other.owner;
    // A fired or laid copy shows the node that the hidden template kept.
    takeNodeCopyOf(other, true);
}
