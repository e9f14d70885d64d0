#include "world/MatchEntities.h"

#include "platform/physics/CollisionFlags.h"
#include "platform/physics/GImpactMeshShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/World.h"

#include <irrlicht.h>

#include <algorithm>

using irr::core::vector3df;

namespace
{
const vector3df kProjectileGravity(0.f, -20.f, 0.f);
// A shell's body only carries it along its flight: shells fly through everything (the
// server decides hits) and nothing reads their contacts. No other body's mask takes the
// default group, and this mask takes no group, so a shell meets nothing, not even another
// shell: a few hundred shells in one place would otherwise cost a mesh test per pair and
// step.
constexpr int kProjectileGroup = 1;
constexpr int kProjectileMask = 0;

template <class Entity, class Id>
Entity* findById(const std::vector<std::unique_ptr<Entity>>& list, irr::s32 id, Id idOf)
{
    for (const auto& entity : list)
        if (idOf(*entity) == id)
            return entity.get();
    return nullptr;
}

template <class Entity>
bool eraseFirst(std::vector<std::unique_ptr<Entity>>& list, const Entity* entity)
{
    auto found = std::find_if(list.begin(), list.end(), [entity](const auto& e) { return e.get() == entity; });
    if (found == list.end())
        return false;
    list.erase(found); // deletes it; the others keep their order
    return true;
}

template <class Entity, class Id>
MatchEntities::Admission admission(const std::vector<std::unique_ptr<Entity>>& list, size_t bound, irr::s32 id, Id idOf)
{
    if (findById(list, id, idOf))
        return MatchEntities::Admission::IdListed;
    return list.size() < bound ? MatchEntities::Admission::Admitted : MatchEntities::Admission::ListFull;
}

// Takes the entity (none for null) and returns where it is listed now; one that is not
// admitted is deleted here.
template <class Entity>
Entity* append(std::vector<std::unique_ptr<Entity>>& list, std::unique_ptr<Entity> entity,
               MatchEntities::Admission admitted)
{
    if (!entity || admitted != MatchEntities::Admission::Admitted)
        return nullptr;
    list.push_back(std::move(entity));
    return list.back().get();
}

irr::s32 projectileId(const Projectile& projectile)
{
    return projectile.getIndex();
}

irr::s32 landMineId(const LandMine& mine)
{
    return mine.getIndex();
}

irr::s32 powerUpId(const PowerUp& powerUp)
{
    return powerUp.getId();
}

template <class Entity, class Predicate>
void eraseIf(std::vector<std::unique_ptr<Entity>>& list, Predicate predicate)
{
    list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}

// The mesh a projectile's body is shaped after: the engine's mesh nodes (cube and sphere
// included) and animated ones (frame 0).
irr::scene::IMesh* meshOf(irr::scene::ISceneNode* node)
{
    if (!node)
        return nullptr;
    switch (node->getType())
    {
    case irr::scene::ESNT_MESH:
    case irr::scene::ESNT_OCTREE:
    case irr::scene::ESNT_CUBE:
    case irr::scene::ESNT_SPHERE:
        return static_cast<irr::scene::IMeshSceneNode*>(node)->getMesh();
    case irr::scene::ESNT_ANIMATED_MESH:
    {
        irr::scene::IAnimatedMesh* animated = static_cast<irr::scene::IAnimatedMeshSceneNode*>(node)->getMesh();
        return animated ? animated->getMesh(0) : nullptr;
    }
    default:
        return nullptr;
    }
}
} // namespace

MatchEntities::MatchEntities(World& world) : world(&world)
{
    world.showMatchEntities(this);
}

MatchEntities::~MatchEntities()
{
    if (world)
        world->showMatchEntities(nullptr);
}

const MatchEntities& MatchEntities::none()
{
    static const MatchEntities empty;
    return empty;
}

MatchEntities::Admission MatchEntities::admitProjectile(irr::s32 id) const
{
    // Never the list's bound: the newest shell always shows, and the oldest gives way.
    return findById(projectiles, id, projectileId) ? Admission::IdListed : Admission::Admitted;
}

MatchEntities::Admission MatchEntities::admitLandMine(irr::s32 id) const
{
    return admission(landMines, kMaxLandMines, id, landMineId);
}

MatchEntities::Admission MatchEntities::admitPowerUp(irr::s32 id) const
{
    return admission(powerUps, kMaxPowerUps, id, powerUpId);
}

Projectile* MatchEntities::enlistProjectile(std::unique_ptr<Projectile> projectile)
{
    if (!projectile || admitProjectile(projectile->getIndex()) != Admission::Admitted)
        return nullptr;
    // A shell that gave way under the same id is over for the server: no delete comes for it.
    const irr::s32 id = projectile->getIndex();
    eraseIf(givenWay, [id](const auto& old) { return old->getIndex() == id; });
    if (projectiles.size() >= kMaxProjectiles)
        giveWayToNewerProjectile();
    return append(projectiles, std::move(projectile), Admission::Admitted);
}

void MatchEntities::giveBody(Projectile& projectile)
{
    physics::PhysicsWorld* physicsWorld = world ? world->getPhysicsWorld() : nullptr;
    irr::scene::IMesh* mesh = meshOf(projectile.getNode());
    if (!physicsWorld || !mesh || projectile.getBody())
        return;
    auto shape = physics::GImpactMeshShape::create(projectile.getNode(), mesh, projectile.getMass());
    if (physics::RigidBody* body = physicsWorld->addRigidBody(std::move(shape), kProjectileGroup, kProjectileMask))
    {
        body->setCollisionFlags(physics::kNoContactResponse);
        body->setLinearVelocity(projectile.getDirection() * projectile.getSpeed());
        body->setGravity(kProjectileGravity);
        projectile.setBody(body);
    }
}

Projectile* MatchEntities::addProjectile(std::unique_ptr<Projectile> projectile)
{
    Projectile* listed = enlistProjectile(std::move(projectile));
    if (listed)
        giveBody(*listed);
    return listed;
}

// The oldest shell lets its body and its node go, and with the node the trail and the
// whistle that hang on it; it waits for its delete without them. The body is deleted at
// once, not through the deletion queue, which would keep it, its node and its trail until
// the frame's end: a server that sends thousands of shells in one frame would have them
// all at once.
void MatchEntities::giveWayToNewerProjectile()
{
    std::unique_ptr<Projectile> oldest = std::move(projectiles.front());
    projectiles.erase(projectiles.begin());
    if (physics::RigidBody* body = oldest->getBody())
        body->getWorld().removeCollisionObject(body);
    if (irr::scene::ISceneNode* node = oldest->getNode())
        node->remove();
    oldest->setNode(nullptr);
    if (givenWay.size() >= kMaxGivenWayProjectiles)
        givenWay.erase(givenWay.begin());
    givenWay.push_back(std::move(oldest));
}

Projectile* MatchEntities::getFlyingProjectile(irr::s32 id) const
{
    return findById(projectiles, id, projectileId);
}

Projectile* MatchEntities::getProjectile(irr::s32 id) const
{
    if (Projectile* listed = findById(projectiles, id, projectileId))
        return listed;
    return findById(givenWay, id, projectileId);
}

bool MatchEntities::removeProjectile(Projectile* projectile)
{
    return eraseFirst(projectiles, projectile) || eraseFirst(givenWay, projectile);
}

LandMine* MatchEntities::addLandMine(std::unique_ptr<LandMine> mine)
{
    const Admission admitted = mine ? admitLandMine(mine->getIndex()) : Admission::Admitted;
    return append(landMines, std::move(mine), admitted);
}

LandMine* MatchEntities::getLandMine(irr::s32 id) const
{
    return findById(landMines, id, landMineId);
}

bool MatchEntities::removeLandMine(LandMine* mine)
{
    return eraseFirst(landMines, mine);
}

PowerUp* MatchEntities::addPowerUp(std::unique_ptr<PowerUp> powerUp)
{
    const Admission admitted = powerUp ? admitPowerUp(powerUp->getId()) : Admission::Admitted;
    return append(powerUps, std::move(powerUp), admitted);
}

PowerUp* MatchEntities::getPowerUp(irr::s32 id) const
{
    return findById(powerUps, id, powerUpId);
}

bool MatchEntities::removePowerUp(PowerUp* powerUp)
{
    return eraseFirst(powerUps, powerUp);
}

void MatchEntities::removeExplosivesOf(const Player* owner)
{
    auto ownedBy = [owner](const auto& explosive) { return explosive->getOwner() == owner; };
    eraseIf(projectiles, ownedBy);
    eraseIf(givenWay, ownedBy);
    eraseIf(landMines, ownedBy);
}

void MatchEntities::removeProjectilesWithBodies()
{
    eraseIf(projectiles, [](const auto& projectile) { return projectile->getBody() != nullptr; });
}

void MatchEntities::clear()
{
    projectiles.clear();
    givenWay.clear();
    landMines.clear();
    powerUps.clear();
}
