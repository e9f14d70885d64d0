#include "world/Wreck.h"

#include "core/GameRandom.h"
#include "core/Logger.h"
#include "platform/physics/GImpactMeshShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "world/Armor.h"
#include "world/Barrel.h"
#include "world/Platform.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Turret.h"

#include <IAnimatedMeshSceneNode.h>
#include <ISceneManager.h>

#include <string>
#include <vector>

namespace
{
using irr::core::vector3df;

// Husks collide with static scenery (2), terrain (4), husks (8), tanks (16, 64) and the
// invisible walls (256).
constexpr int kHuskGroup = 8;
constexpr int kHuskMask = 350;
constexpr irr::f32 kArmorHuskRaise = 0.5f;
constexpr irr::f32 kImpulseBase = 800.f;

struct HuskPart
{
    const char* prefix; // of the node's and the body's names, for whoever reads the scene
    irr::f32 mass;
    vector3df scaling;
    irr::f32 impulseSpread; // the impulse is 800 + spread x u; 0: none
};
const HuskPart kArmorHusk{"HUSK_ARMOR_", 2000.f, vector3df(1.f, 1.f, 1.f), 0.f};
const HuskPart kTurretHusk{"HUSK_TURRET_", 100.f, vector3df(1.f, 1.f, 1.f), 200.f};
const HuskPart kBarrelHusk{"HUSK_BARREL_", 50.f, vector3df(2.f, 2.f, 1.f), 400.f};

irr::f32 randomUnit()
{
    return static_cast<irr::f32>(gameRand() / 32767.0);
}

// Up, and sideways by up to as much in each horizontal direction.
void throwHusk(physics::RigidBody& body, irr::f32 spread)
{
    const irr::f32 r1 = randomUnit() * 2.f - 1.f;
    const irr::f32 r2 = randomUnit() * 2.f - 1.f;
    const irr::f32 power = kImpulseBase + spread * randomUnit();
    body.applyCentralImpulse(vector3df(power * r2, power, power * r1));
}

// Where the node stands now: its parents may have moved since the scene was last drawn.
vector3df absolutePositionOf(irr::scene::ISceneNode* node)
{
    if (!node)
        return vector3df(0.f, 0.f, 0.f);
    std::vector<irr::scene::ISceneNode*> chain;
    for (irr::scene::ISceneNode* at = node; at; at = at->getParent())
        chain.push_back(at);
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        (*at)->updateAbsolutePosition();
    return node->getAbsolutePosition();
}

vector3df rotationOf(irr::scene::ISceneNode* node)
{
    return node ? node->getRotation() : vector3df(0.f, 0.f, 0.f);
}

// Where a husk part goes and what it is made of.
struct Placement
{
    irr::core::stringc modelPath;
    vector3df position;
    vector3df rotation;
};

// One husk part: a node of the destroyed model where the live part stands, its body of
// the same name. A model that does not load leaves the part out of the wreck.
void addPart(const HuskPart& part, const Placement& placement, const std::string& id, irr::scene::ISceneManager& scene,
             physics::PhysicsWorld& physicsWorld, EngineRef<irr::scene::ISceneNode>& node, physics::BodyRef& bodyRef)
{
    const std::string name = part.prefix + id;
    irr::scene::IAnimatedMesh* mesh = scene.getMesh(placement.modelPath);
    irr::scene::IAnimatedMeshSceneNode* added =
        mesh ? scene.addAnimatedMeshSceneNode(mesh, nullptr, -1, placement.position) : nullptr;
    if (!added)
    {
        Logger::getInstance().logf(1, "%s: the model %s could not be loaded", name.c_str(),
                                   placement.modelPath.c_str());
        return;
    }
    node = shareRef<irr::scene::ISceneNode>(added);
    added->setName(name.c_str());
    added->addShadowVolumeSceneNode(nullptr, -1, true, 1000.f);
    added->setRotation(placement.rotation);
    added->updateAbsolutePosition();
    std::unique_ptr<physics::GImpactMeshShape> shape = physics::GImpactMeshShape::create(added, mesh, part.mass);
    if (shape)
        shape->setLocalScaling(part.scaling);
    physics::RigidBody* body = shape ? physicsWorld.addRigidBody(std::move(shape), kHuskGroup, kHuskMask) : nullptr;
    if (!body)
        return; // seen, but it cannot fall
    body->setName(name);
    if (part.impulseSpread > 0.f)
        throwHusk(*body, part.impulseSpread);
    bodyRef = physics::BodyRef(body);
}
} // namespace

std::unique_ptr<Wreck> Wreck::build(const Tank& tank, irr::s32 playerId, irr::scene::ISceneManager& scene,
                                    physics::PhysicsWorld& physicsWorld)
{
    std::unique_ptr<Wreck> wreck(new Wreck());
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    const std::string id = std::to_string(playerId);
    const vector3df platform = absolutePositionOf(tank.getPlatform()->getNode());

    const PartInfo& armorEntry = *catalogue.getArmor(static_cast<irr::u32>(tank.getArmor()->getIndex()));
    addPart(kArmorHusk,
            {armorEntry.destroyedModelPath, platform + vector3df(0.f, kArmorHuskRaise, 0.f),
             rotationOf(tank.getArmor()->getNode())},
            id, scene, physicsWorld, wreck->parts[kArmorPart].node, wreck->parts[kArmorPart].body);

    const Turret* turret = tank.getTurret();
    irr::scene::ISceneNode* turretNode = turret->getNode();
    addPart(kTurretHusk,
            {catalogue.getTurret(static_cast<irr::u32>(turret->getIndex()))->destroyedModelPath,
             absolutePositionOf(turretNode), rotationOf(turretNode)},
            id, scene, physicsWorld, wreck->parts[kTurretPart].node, wreck->parts[kTurretPart].body);

    if (const Barrel* barrel = turret->getBarrel())
    {
        irr::scene::ISceneNode* barrelNode = barrel->getNode();
        addPart(kBarrelHusk,
                {catalogue.getBarrel(static_cast<irr::u32>(barrel->getIndex()))->destroyedModelPath,
                 absolutePositionOf(barrelNode), rotationOf(barrelNode)},
                id, scene, physicsWorld, wreck->parts[kBarrelPart].node, wreck->parts[kBarrelPart].body);
    }
    return wreck;
}

Wreck::~Wreck()
{
    // A body goes at its world's next collision-object update, its node with it; a node
    // without a body goes now.
    for (Part& part : parts)
    {
        if (part.body)
            part.body.queueForDeletion();
        else if (part.node)
            part.node->remove();
    }
}

irr::scene::ISceneNode* Wreck::getPartNode(PartKind kind) const
{
    irr::scene::ISceneNode* node = parts[kind].node.get();
    return node && node->getParent() ? node : nullptr;
}
