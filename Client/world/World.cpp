#include "world/World.h"

#include "core/Logger.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "world/Tank.h"
#include "world/Wreck.h"

#include <irrlicht.h>

#include <algorithm>
#include <cmath>

using irr::core::vector3df;

World::World(irr::IrrlichtDevice* device, const DeviceCaches& caches) : device(device)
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
    mapScene = std::make_unique<MapScene>(*this);
}

// The map scene (its loader and makers) goes before the state it fills; the physics world
// goes inside clear(), after every tank and shell that borrowed its bodies.
World::~World()
{
    mapScene.reset();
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
    mapScene->releaseDevice();
}

void World::attachToDevice(irr::IrrlichtDevice* newDevice, const DeviceCaches& caches)
{
    device = newDevice;
    if (!device)
        return;
    useCaches(caches);
    setPhysicsWorld(makePhysicsWorld());
    mapScene->attachToDevice();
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
    for (const auto& team : teams)
        if (team->getId() == id)
            return team.get();
    return nullptr;
}

void World::clearTeams()
{
    teams.clear(); // a team's destructor releases its members
}

void World::removeOtherPlayers()
{
    players.clear();
    localPlayer->deleteTank();
    localPlayer->removeWreck();
    localPlayer->getStats()->clearTimes();
}

void World::clear()
{
    if (mapScene) // gone already when the World itself ends
        mapScene->forgetScene();
    map.reset();
    if (matchEntities)
        matchEntities->clear();
    clearTeams();
    removeOtherPlayers();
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
    if (matchEntities)
        matchEntities->removeProjectilesWithBodies();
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
