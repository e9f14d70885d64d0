#pragma once

#include "core/EngineRef.h"
#include "platform/physics/BodyRef.h"

#include <irrTypes.h>

#include <array>
#include <memory>

namespace irr::scene
{
class ISceneManager;
class ISceneNode;
} // namespace irr::scene

namespace physics
{
class PhysicsWorld;
}

class Tank;

// What is left of a destroyed tank: three husk parts (armor, turret, barrel) built from the
// catalogue's destroyed models where the live parts stood, thrown by random impulses. The
// player whose tank it was holds it until it gets a new tank, respawns or leaves, or the
// match ends.
//
// Each part holds a reference to its node and borrows its body: a body gone with its world
// (a new map, a lost link) is noticed, and the node that was removed with the scene stays
// valid memory until the wreck goes. Going, the wreck queues its bodies for deletion (their
// nodes go with them) and removes the nodes that have no body. Main thread only.
class Wreck
{
public:
    enum PartKind
    {
        kArmorPart,
        kTurretPart,
        kBarrelPart,
        kPartCount
    };

    // Builds the wreck of the tank in the scene and the physics world. A part whose model
    // does not load is left out (with a log line); a part whose body cannot be made stays
    // where it is, seen but still.
    // The player's id names the parts' nodes and bodies (for whoever reads the scene).
    static std::unique_ptr<Wreck> build(const Tank& tank, irr::s32 playerId, irr::scene::ISceneManager& scene,
                                        physics::PhysicsWorld& physicsWorld);
    ~Wreck();
    Wreck(const Wreck&) = delete;
    Wreck& operator=(const Wreck&) = delete;

    // The part's node while it is in the scene, else none.
    irr::scene::ISceneNode* getPartNode(PartKind kind) const;

private:
    struct Part
    {
        EngineRef<irr::scene::ISceneNode> node;
        physics::BodyRef body;
    };

    Wreck() = default;

    std::array<Part, kPartCount> parts;
};
