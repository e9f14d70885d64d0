#include "world/World.h"

#include "core/Logger.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/GImpactMeshShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "scene/CustomSceneNodeFactory.h"
#include "world/MapLoader.h"
#include "world/SceneUserDataSerializer.h"
#include "world/Tank.h"
#include "world/VegetationLoader.h"
#include "world/Wreck.h"

#include <irrlicht.h>

#include <algorithm>
#include <cmath>

using irr::core::vector3df;

namespace
{
const vector3df kProjectileGravity(0.f, -20.f, 0.f);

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

// The scene manager keeps every factory registered with it for its whole life: a World on
// a scene manager that already has the map nodes' factory shares that one (and its tree
// designs) rather than adding another.
EngineRef<irr::scene::CustomSceneNodeFactory> World::makeSceneNodeFactory() const
{
    irr::scene::ISceneManager* scene = device->getSceneManager();
    for (irr::u32 f = 0; f < scene->getRegisteredSceneNodeFactoryCount(); ++f)
        if (auto* found = dynamic_cast<irr::scene::CustomSceneNodeFactory*>(scene->getSceneNodeFactory(f)))
            return shareRef(found);
    EngineRef<irr::scene::CustomSceneNodeFactory> factory =
        adoptRef(new irr::scene::CustomSceneNodeFactory(device->getFileSystem(), *shaderMaterials));
    factory->registerWith(scene);
    return factory;
}

World::World(irr::IrrlichtDevice* device, const DeviceCaches& caches)
    : device(device), terrainBounds(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
{
    useCaches(caches);
    construct();
}

void World::useCaches(const DeviceCaches& caches)
{
    collisionModels = caches.collisionModels ? shareRef(caches.collisionModels) : adoptRef(new CollisionModelStore());
    shaderMaterials = caches.shaderMaterials ? shareRef(caches.shaderMaterials)
                                             : adoptRef(new ShaderMaterials(device->getVideoDriver()));
}

void World::construct()
{
    physicsWorld = makePhysicsWorld();
    localPlayer = std::make_unique<Player>();
    Logger::getInstance().log(1, "New Player");
    game = std::make_unique<Game>();
    resetSceneLighting();
    vegetationLoader = std::make_unique<VegetationLoader>(device, VegetationLoader::kDefinitionsPath);
    collisionSelector = adoptRef(getDevice()->getSceneManager()->createMetaTriangleSelector());
    userDataSerializer = std::make_unique<irr::scene::SceneUserDataSerializer>(this);
    nodeFactory = makeSceneNodeFactory();
    mapLoader = std::make_unique<MapLoader>(*this);
}

// The loader (and its node factory) and the serializer go before the state they fill; the
// physics world goes inside clear(), after every tank and shell that borrowed its bodies.
World::~World()
{
    nodeFactory.reset();
    mapLoader.reset();
    userDataSerializer.reset();
    vegetationLoader.reset();
    collisionSelector.reset();
    clear();
    game.reset();
    localPlayer.reset();
}

std::unique_ptr<physics::PhysicsWorld> World::makePhysicsWorld() const
{
    return std::make_unique<physics::PhysicsWorld>(getDevice());
}

void World::releaseDevice()
{
    setPhysicsWorld(nullptr);
    nodeFactory.reset();
    collisionSelector.reset();
}

void World::attachToDevice(irr::IrrlichtDevice* newDevice, const DeviceCaches& caches)
{
    device = newDevice;
    if (!device)
        return;
    useCaches(caches);
    setPhysicsWorld(makePhysicsWorld());
    resetSceneLighting();
    replaceCollisionSelector();
    nodeFactory = makeSceneNodeFactory();
    vegetationLoader->moveToDevice(device);
}

void World::resetSceneLighting()
{
    irr::scene::ISceneManager* scene = getDevice()->getSceneManager();
    scene->setAmbientLight(irr::video::SColorf(0.4f, 0.4f, 0.4f, 1.0f));
    scene->setShadowColor(irr::video::SColor(150, 0, 0, 0));
}

void World::replaceCollisionSelector()
{
    collisionSelector = adoptRef(getDevice()->getSceneManager()->createMetaTriangleSelector());
}

// ---- per-frame update ----

namespace
{
constexpr irr::s32 kRecoilMs = 750; // the barrel is back at its mount after this
constexpr irr::s32 kRecoilWindowMs = 1000; // after this the barrel is left alone
constexpr irr::f32 kRecoilDistance = 0.3f;
constexpr irr::f32 kTrackScrollPerKmh = 1.f / 1500.f;
constexpr irr::f32 kTrackScrollWrap = 150.f;
constexpr irr::f32 kIdleBrake = 12.f;
constexpr irr::f32 kFullBrake = 100.f;

irr::scene::ISceneNode* jointOf(irr::scene::ISceneNode* node, const char* name)
{
    if (!node)
        return nullptr;
    auto type = node->getType();
    if (type != irr::scene::ESNT_ANIMATED_MESH && type != MAKE_IRR_ID('a', 'l', 'o', 'd'))
        return nullptr;
    return static_cast<irr::scene::IAnimatedMeshSceneNode*>(node)->getJointNode(name);
}

// The barrel sits at the turret's "barrel_mount" joint, pushed back along its forward axis
// (height and depth only) by the full recoil just after a shot, easing to the mount by
// kRecoilMs. A reload that has ended puts it back on the mount whatever its length.
void placeBarrel(Tank& tank, irr::s32 elapsedMs, bool reloadEnded)
{
    irr::scene::ISceneNode* barrel = tank.getTurret()->getBarrel()->getNode();
    irr::scene::ISceneNode* mount = jointOf(tank.getTurret()->getNode(), "barrel_mount");
    if (!barrel || !mount)
        return;
    if (!reloadEnded && elapsedMs >= kRecoilWindowMs)
        return;
    vector3df position = mount->getPosition();
    if (!reloadEnded && elapsedMs < kRecoilMs)
    {
        vector3df forward = tank.getBarrelForward();
        irr::f32 k = kRecoilDistance * irr::f32(kRecoilMs - elapsedMs) / irr::f32(kRecoilMs);
        position.Y -= forward.Y * k;
        position.Z -= forward.Z * k;
    }
    barrel->setPosition(position);
}

// The texture matrix keeps the offset itself, so it lives exactly as long as the material.
void scrollTracks(Tank& tank, irr::f32 speedKmh)
{
    irr::scene::ISceneNode* node = tank.getPlatform()->getNode();
    if (std::fabs(speedKmh) <= 1.f || !node || node->getMaterialCount() == 0)
        return;
    irr::core::matrix4& matrix = node->getMaterial(0).getTextureMatrix(0);
    irr::f32 offset = matrix[9] + speedKmh * kTrackScrollPerKmh;
    if (offset > kTrackScrollWrap)
        offset = -kTrackScrollWrap;
    else if (offset < -kTrackScrollWrap)
        offset = kTrackScrollWrap;
    matrix.setTextureTranslate(0.f, offset);
}

void driveWheels(Tank& tank, physics::RaycastVehicle& vehicle)
{
    const bool destroyed = tank.getArmor()->getHitPoints() <= 0;
    const Platform& platform = *tank.getPlatform();
    const irr::f32 left = platform.getLeftDrive(), right = platform.getRightDrive();
    for (int wheel = 0; wheel < vehicle.getNumWheels(); ++wheel)
    {
        if (destroyed)
        {
            vehicle.applyEngineForce(0.f, wheel);
            continue;
        }
        if (left == 0.f && right == 0.f)
        {
            vehicle.setBrake(kIdleBrake, wheel);
            vehicle.applyEngineForce(0.f, wheel);
        }
        else
        {
            bool leftSide = vehicle.getWheelInfo(wheel)->m_chassisConnectionPointCS.x() < 0;
            vehicle.applyEngineForce(leftSide ? -left : right, wheel);
        }
        if (platform.getBrake())
        {
            vehicle.applyEngineForce(0.f, wheel);
            vehicle.setBrake(kFullBrake, wheel);
        }
    }
}
} // namespace

void World::update(irr::f32 frameMs)
{
    if (!active)
        return;
    const irr::s32 elapsedMs = irr::s32(frameMs);
    const bool localHasTank = localPlayer->getTank() != nullptr;
    for (Player* player : players)
        if (Tank* tank = player->getTank())
            updateTank(*tank, elapsedMs, localHasTank);
}

void World::updateTank(Tank& tank, irr::s32 elapsedMs, bool localHasTank)
{
    physics::RaycastVehicle* vehicle = tank.getVehicle(); // null once its world is gone
    if (tank.getArmor()->getHitPoints() > 0)
    {
        Weapon& primary = *tank.getPrimaryWeapon();
        if (primary.getReloadCountdown() > 0)
        {
            bool ended = primary.advanceReload(elapsedMs);
            if (localHasTank)
                placeBarrel(tank, primary.getReloadTime() - primary.getReloadCountdown(), ended);
        }
        Weapon* secondary = tank.getSecondaryWeapon();
        if (secondary && secondary->isReloading())
            secondary->advanceReload(elapsedMs);
        if (vehicle)
            scrollTracks(tank, vehicle->getCurrentSpeedKmHour());
    }
    if (vehicle)
        driveWheels(tank, *vehicle);
}

// ---- players ----

Player* World::addPlayer(std::unique_ptr<Player> player)
{
    if (!player)
        return nullptr;
    return players.addOwned(std::move(player));
}

void World::addLocalPlayer()
{
    if (!players.contains(localPlayer.get()))
        players.addBorrowed(*localPlayer);
}

bool World::removePlayer(Player* player)
{
    return players.remove(player);
}

Player* World::getPlayer(irr::s32 id) const
{
    for (Player* player : players)
        if (player->getId() == id)
            return player;
    return nullptr;
}

void World::sortPlayers(const std::function<bool(const Player*, const Player*)>& before)
{
    players.sort(before);
}

// ---- teams ----

Team* World::addTeam(std::unique_ptr<Team> team)
{
    if (!team)
        return nullptr;
    teams.push_back(std::move(team));
    return teams.back().get();
}

Team* World::getTeam(irr::s32 id) const
{
    return findById(teams, id, [](const Team& team) { return team.getId(); });
}

void World::clearTeams()
{
    teams.clear(); // a team's destructor releases its members
}

// ---- projectiles, land mines, power-ups ----

Projectile* World::addProjectile(std::unique_ptr<Projectile> projectile)
{
    if (!projectile)
        return nullptr;
    irr::scene::IMesh* mesh = meshOf(projectile->getNode());
    if (physicsWorld && mesh)
    {
        auto shape = physics::GImpactMeshShape::create(projectile->getNode(), mesh, projectile->getMass());
        if (physics::RigidBody* body = physicsWorld->addRigidBody(std::move(shape)))
        {
            body->setCollisionFlags(physics::kNoContactResponse);
            body->setLinearVelocity(projectile->getDirection() * projectile->getSpeed());
            body->setGravity(kProjectileGravity);
            projectile->setBody(body);
        }
    }
    projectiles.push_back(std::move(projectile));
    return projectiles.back().get();
}

Projectile* World::getProjectile(irr::s32 id) const
{
    return findById(projectiles, id, [](const Projectile& p) { return p.getIndex(); });
}

bool World::removeProjectile(Projectile* projectile)
{
    return eraseFirst(projectiles, projectile);
}

LandMine* World::addLandMine(std::unique_ptr<LandMine> mine)
{
    if (!mine)
        return nullptr;
    landMines.push_back(std::move(mine));
    return landMines.back().get();
}

LandMine* World::getLandMine(irr::s32 id) const
{
    return findById(landMines, id, [](const LandMine& m) { return m.getIndex(); });
}

bool World::removeLandMine(LandMine* mine)
{
    return eraseFirst(landMines, mine);
}

PowerUp* World::addPowerUp(std::unique_ptr<PowerUp> powerUp)
{
    if (!powerUp)
        return nullptr;
    powerUps.push_back(std::move(powerUp));
    return powerUps.back().get();
}

PowerUp* World::getPowerUp(irr::s32 id) const
{
    return findById(powerUps, id, [](const PowerUp& p) { return p.getId(); });
}

bool World::removePowerUp(PowerUp* powerUp)
{
    return eraseFirst(powerUps, powerUp);
}

void World::removeExplosivesOf(const Player* owner)
{
    auto ownedBy = [owner](const auto& explosive) { return explosive->getOwner() == owner; };
    projectiles.erase(std::remove_if(projectiles.begin(), projectiles.end(), ownedBy), projectiles.end());
    landMines.erase(std::remove_if(landMines.begin(), landMines.end(), ownedBy), landMines.end());
}

void World::clearEntities()
{
    projectiles.clear();
    landMines.clear();
    powerUps.clear();
}

void World::clear()
{
    spawnPositions.clear();
    map.reset();
    clearEntities();
    clearTeams();
    players.clear();
    localPlayer->deleteTank();
    localPlayer->removeWreck();
    localPlayer->getStats()->clearTimes();
    physicsWorld.reset();
}

// ---- physics ----

void World::deleteTanksWithBodies()
{
    auto dropTank = [](Player* player) {
        Tank* tank = player->getTank();
        if (tank && tank->getBody())
            player->deleteTank();
    };
    for (Player* player : players)
        dropTank(player);
    dropTank(localPlayer.get());
    projectiles.erase(std::remove_if(projectiles.begin(), projectiles.end(),
                                     [](const auto& projectile) { return projectile->getBody() != nullptr; }),
                      projectiles.end());
}

// A tank or shell cannot move without its body, and a body cannot outlive its world: what
// was built in the old world goes with it (the server sends the tanks again for the new map).
void World::setPhysicsWorld(std::unique_ptr<physics::PhysicsWorld> world)
{
    if (physicsWorld && world.get() != physicsWorld.get())
    {
        deleteTanksWithBodies();
        Logger::getInstance().log(0, "Physics world replaced");
    }
    physicsWorld = std::move(world);
}

// ---- match state ----

void World::setMap(std::unique_ptr<Map> newMap)
{
    map = std::move(newMap);
}

// ---- map loading (MapLoader does the work) ----

bool World::isAllowedMapPath(const irr::core::stringc& path)
{
    return MapLoader::isAllowedMapPath(path);
}

bool World::loadMap(std::unique_ptr<Map> newMap)
{
    return mapLoader->loadMap(std::move(newMap));
}

bool World::createMap(const irr::core::stringc& path)
{
    return mapLoader->createMap(path);
}

void World::createTerrainBody(irr::scene::ITerrainSceneNode* terrain)
{
    mapLoader->createTerrainBody(terrain);
}

void World::createInvisibleWalls(irr::scene::ITerrainSceneNode* terrain)
{
    mapLoader->createInvisibleWalls(terrain);
}
