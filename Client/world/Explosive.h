#pragma once

#include "world/TankPart.h"

#include "platform/physics/BodyRef.h"

#include <vector3d.h>

class Player;

// Something that explodes: a fired projectile or a laid land mine. Its index is the instance
// id the server gave it. The owner and the body are borrowed: the body belongs to the physics
// world, is held through a BodyRef (null once that world deleted it or was replaced) and is
// handed to the world's deletion queue when the explosive dies.
class Explosive : public TankPart
{
public:
    Explosive() = default;
    Explosive(irr::f32 radius, irr::s32 damage, const irr::core::vector3df& position)
        : position(position), damage(damage), radius(radius)
    {
    }
    ~Explosive() override;

    Player* getOwner() const { return owner; }
    void setOwner(Player* player) { owner = player; }
    physics::RigidBody* getBody() const { return body.get(); }
    // Borrows the body; a body held before goes to its world's deletion queue.
    void setBody(physics::RigidBody* rigidBody);
    const irr::core::vector3df& getPosition() const { return position; }
    void setPosition(const irr::core::vector3df& value) { position = value; }
    // Moves the explosive and its node (if any) there, with the node's absolute position
    // brought up to date.
    void moveTo(const irr::core::vector3df& value);
    irr::s32 getDamage() const { return damage; }
    void setDamage(irr::s32 value) { damage = value; }
    irr::f32 getRadius() const { return radius; }

protected:
    // The fields every explosive copy shares; the index (instance id) stays 0.
    void copyExplosiveFrom(const Explosive& other);

private:
    Player* owner = nullptr;
    physics::BodyRef body;
    irr::core::vector3df position;
    irr::s32 damage = 0;
    irr::f32 radius = 0.0f;
};
