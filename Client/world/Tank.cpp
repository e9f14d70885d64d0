#include "world/Tank.h"

#include "world/TankWorkshop.h"
#include "world/WallClock.h"

#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"

#include <IAnimatedMeshSceneNode.h>
#include <IBoneSceneNode.h>

#include <algorithm>

using irr::core::vector3df;
using irr::scene::ISceneNode;

namespace
{
// The part nodes are the engine's animated mesh nodes or our level-of-detail variant of them;
// anything else has no joints.
irr::scene::IAnimatedMeshSceneNode* asAnimated(ISceneNode* node)
{
    if (!node)
        return nullptr;
    auto type = node->getType();
    if (type == irr::scene::ESNT_ANIMATED_MESH || type == MAKE_IRR_ID('a', 'l', 'o', 'd'))
        return static_cast<irr::scene::IAnimatedMeshSceneNode*>(node);
    return nullptr;
}

ISceneNode* findJoint(ISceneNode* node, const char* name)
{
    irr::scene::IAnimatedMeshSceneNode* animated = asAnimated(node);
    return animated ? animated->getJointNode(name) : nullptr;
}

void updateSubtree(ISceneNode* node)
{
    node->updateAbsolutePosition();
    for (ISceneNode* child : node->getChildren())
        updateSubtree(child);
}

// Brings the node and every joint under its "Skeleton" joint up to date, so that joint
// positions read afterwards are absolute positions of this frame.
void updatePartNode(ISceneNode* node)
{
    if (!node)
        return;
    node->updateAbsolutePosition();
    if (ISceneNode* skeleton = findJoint(node, "Skeleton"))
        updateSubtree(skeleton);
}

bool jointPosition(ISceneNode* node, const char* name, vector3df& out)
{
    ISceneNode* joint = findJoint(node, name);
    if (!joint)
        return false;
    out = joint->getAbsolutePosition();
    return true;
}
} // namespace

Tank::Tank()
    : primary(std::make_unique<Weapon>()), platform(std::make_unique<Platform>()), armor(std::make_unique<Armor>()),
      turret(std::make_unique<Turret>())
{
}

// The parts' destructors take their nodes out of the scene; the body (and the vehicle it
// owns) is deleted by its physics world at the next collision-object update, so a tank
// destroyed in the middle of a frame never pulls a body out of a running step.
Tank::~Tank()
{
    body.queueForDeletion();
}

void Tank::setBody(physics::RigidBody* rigidBody)
{
    if (rigidBody == body.get())
        return;
    body.queueForDeletion();
    body = physics::BodyRef(rigidBody);
}

physics::RaycastVehicle* Tank::getVehicle() const
{
    physics::RigidBody* living = body.get();
    return living ? living->getVehicle() : nullptr;
}

void Tank::setPrimaryWeapon(std::unique_ptr<Weapon> part)
{
    if (part)
        primary = std::move(part);
}

void Tank::setPlatform(std::unique_ptr<Platform> part)
{
    if (part)
        platform = std::move(part);
}

void Tank::setArmor(std::unique_ptr<Armor> part)
{
    if (part)
        armor = std::move(part);
}

void Tank::setTurret(std::unique_ptr<Turret> part)
{
    if (part)
        turret = std::move(part);
}

vector3df Tank::getPlatformDirection() const
{
    ISceneNode* node = platform->getNode();
    updatePartNode(node);
    vector3df s, l, r;
    if (!jointPosition(node, "Skeleton", s) || !jointPosition(node, "L_Anchor", l) ||
        !jointPosition(node, "R_Anchor", r))
        return vector3df(0, 0, 0);
    return ((l - s) + (r - s)).normalize();
}

vector3df Tank::getBarrelDirection() const
{
    ISceneNode* barrelNode = turret->getBarrel()->getNode();
    updatePartNode(turret->getNode());
    updatePartNode(barrelNode);
    vector3df begin, exit;
    if (!jointPosition(barrelNode, "barrel_begin", begin) || !jointPosition(barrelNode, "barrel_exit", exit))
        return vector3df(0, 0, 0);
    return (exit - begin).normalize();
}

vector3df Tank::getBarrelRotation() const
{
    return getBarrelDirection().getHorizontalAngle();
}

vector3df Tank::getBarrelForward() const
{
    ISceneNode* barrelNode = turret->getBarrel()->getNode();
    if (!barrelNode)
        return vector3df(0, 0, 1);
    return barrelNode->getRotation().rotationToDirection(vector3df(0, 0, 1));
}

vector3df Tank::getBarrelExitPosition() const
{
    for (ISceneNode* node : {platform->getNode(), armor->getNode(), turret->getNode()})
    {
        if (node)
            node->updateAbsolutePosition();
    }
    ISceneNode* barrelNode = turret->getBarrel()->getNode();
    ISceneNode* platformNode = platform->getNode();
    vector3df fallback = platformNode ? platformNode->getAbsolutePosition() : vector3df(0, 0, 0);
    if (!barrelNode)
        return fallback;
    updatePartNode(barrelNode);
    vector3df exit;
    return jointPosition(barrelNode, "barrel_exit", exit) ? exit : barrelNode->getAbsolutePosition();
}

void Tank::setAim(const vector3df& turretRotation, const vector3df& barrelRotation)
{
    ISceneNode* barrelNode = turret->getBarrel()->getNode();
    vector3df barrel = barrelRotation;
    bool pitchAllowed = barrel.X > static_cast<irr::f32>(turret->getMinPitch()) &&
                        barrel.X < static_cast<irr::f32>(turret->getMaxPitch());
    if (!pitchAllowed)
        barrel.X = barrelNode ? barrelNode->getRotation().X : 0.0f;
    if (ISceneNode* turretNode = turret->getNode())
        turretNode->setRotation(turretRotation);
    if (barrelNode)
        barrelNode->setRotation(barrel);
    if (secondary && secondary->getNode())
        secondary->getNode()->setRotation(barrel);
}

std::unique_ptr<Projectile> Tank::shootPrimary()
{
    primary->fireShot(systemTickMs());
    std::unique_ptr<Projectile> projectile = clonePart(*primary->getTemplate());
    projectile->moveTo(getBarrelExitPosition());
    vector3df direction = getBarrelDirection();
    if (ISceneNode* node = projectile->getNode())
        node->setRotation(direction.getHorizontalAngle());
    projectile->setDirection(direction);
    projectile->setWeapon(primary.get());
    return projectile;
}

std::unique_ptr<LandMine> Tank::deployLandMine()
{
    return deployLandMine(wallClockSeconds());
}

std::unique_ptr<LandMine> Tank::deployLandMine(irr::u32 nowSec)
{
    if (!kit || !kit->isReady(nowSec) || kit->getType() != Kit::LAND_MINES)
        return nullptr;
    auto* mineTemplate = dynamic_cast<LandMine*>(kit->getTemplate());
    if (!mineTemplate)
        return nullptr;
    kit->setLastUse(nowSec);
    std::unique_ptr<LandMine> mine = clonePart(*mineTemplate);
    ISceneNode* platformNode = platform->getNode();
    if (platformNode)
    {
        platformNode->updateAbsolutePosition();
        mine->moveTo(platformNode->getAbsolutePosition());
    }
    return mine;
}

void Tank::reset()
{
    standUpright();
    revertPowerUps();
    if (kit)
        kit->setLastUse(0);
    armor->setHitPoints(armor->getMaxHitPoints());
    primary->refill();
    if (secondary)
        secondary->refill();
    platform->setDrive(0.0f, 0.0f);
    platform->setBrake(false);
    if (physics::RaycastVehicle* vehicle = getVehicle())
        vehicle->resetSuspension();
}

// Keeps the position, drops any roll, pitch, yaw and speed; the interpolation state goes too, so
// the node does not swing back from the old attitude.
void Tank::standUpright()
{
    physics::RigidBody* living = body.get();
    if (!living)
        return;
    irr::core::matrix4 upright;
    upright.setTranslation(living->getPosition());
    living->setCenterOfMassTransform(upright);
    // At rest too: a body under a wreck keeps falling while its tank lies dead, and the
    // speed it gathered would drop the tank put back onto the ground hard enough to tilt it.
    living->setLinearVelocity(irr::core::vector3df(0.f, 0.f, 0.f));
    living->setAngularVelocity(irr::core::vector3df(0.f, 0.f, 0.f));
}

// Indices are read as unsigned, so a negative one falls on the catalogue's entry 0 like any
// other index past the end of its list.
void Tank::revertPowerUps()
{
    TankWorkshop* catalogue = TankWorkshop::getInstance();
    auto templateOf = [](const PartInfo* entry) { return entry ? entry->part.get() : nullptr; };
    if (platform->isBoosted())
    {
        if (auto* original = dynamic_cast<const Platform*>(templateOf(catalogue->getPlatform(platform->getIndex()))))
            platform->setEngineForce(original->getEngineForce());
        platform->setBoosted(false);
    }
    if (armor->isBoosted())
    {
        if (auto* original = dynamic_cast<const Armor*>(templateOf(catalogue->getArmor(armor->getIndex()))))
            armor->setMaxHitPoints(original->getMaxHitPoints());
        armor->setBoosted(false);
    }
    if (primary->isBoosted())
    {
        if (auto* original = dynamic_cast<const Weapon*>(templateOf(catalogue->getPrimaryWeapon(primary->getIndex()))))
        {
            primary->setReloadTime(std::max(1, original->getReloadTime()));
            primary->getTemplate()->setDamage(original->getTemplate()->getDamage());
        }
        primary->setBoosted(false);
    }
    if (secondary && secondary->isBoosted())
    {
        // The entry that stands for no secondary weapon has no part to read.
        if (auto* original =
                dynamic_cast<const Weapon*>(templateOf(catalogue->getSecondaryWeapon(secondary->getIndex()))))
            secondary->getTemplate()->setDamage(original->getTemplate()->getDamage());
        secondary->setBoosted(false);
    }
}
