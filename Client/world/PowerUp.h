#pragma once

#include "core/EngineRef.h"
#include "platform/physics/BodyRef.h"

#include <ISceneNode.h>
#include <irrString.h>
#include <irrTypes.h>

#include <memory>

// A power-up: one of the catalogue's six templates, or a crate lying in the map (a clone of
// a template with the server's instance id). Not a tank part. Holds a counted reference to
// its node; destroying it takes the node out of the scene graph and hands its body (if any,
// borrowed through a BodyRef) to the physics world's deletion queue.
class PowerUp
{
public:
    enum Kind : irr::s32
    {
        PLATFORM_SPEED = 0,
        ARMOR_HIT_POINTS = 1,
        PRIMARY_DAMAGE = 2,
        PRIMARY_RELOAD = 3,
        SECONDARY_DAMAGE = 4,
        REPAIR = 5,
        KIND_COUNT = 6
    };

    PowerUp(irr::s32 kind, const irr::core::stringw& name, irr::f32 value);
    virtual ~PowerUp();
    PowerUp(const PowerUp&) = delete;
    PowerUp& operator=(const PowerUp&) = delete;

    // Same kind, name and value and a copy of the node; neither id nor body.
    std::unique_ptr<PowerUp> clone() const;

    irr::s32 getId() const { return id; }
    void setId(irr::s32 value) { id = value; }
    irr::s32 getKind() const { return kind; }
    irr::f32 getValue() const { return value; }
    irr::core::stringw getName() const { return name; }
    irr::scene::ISceneNode* getNode() const { return node.get(); }
    // Takes a reference to the new node and releases the one it replaces.
    void setNode(irr::scene::ISceneNode* newNode);
    physics::RigidBody* getBody() const { return body.get(); }
    // Borrows the body; a body held before goes to its world's deletion queue.
    void setBody(physics::RigidBody* rigidBody);

private:
    irr::s32 id = 0;
    irr::s32 kind;
    irr::f32 value;
    irr::core::stringw name;
    EngineRef<irr::scene::ISceneNode> node;
    physics::BodyRef body;
};
