// The View's effects of game events and of tanks on the null device: which particle
// systems, lights and decals each event leaves behind, by detail level and distance.
#include "ViewFixture.h"

#include "core/GameRandom.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"
#include "scene/BulletSpraySceneNode.h"
#include "scene/SceneWalk.h"
#include "view/DecalManager.h"
#include "view/DecalSceneNode.h"
#include "view/MatchEffects.h"
#include "view/Weather.h"
#include "view/particles/CParticleSystem.h"
#include "world/Armor.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/Turret.h"
#include "world/Weapon.h"
#include "world/World.h"
#include "world/Wreck.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <ICameraSceneNode.h>
#include <ILightSceneNode.h>
#include <IMeshSceneNode.h>
#include <IMetaTriangleSelector.h>
#include <ITimer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using irr::core::vector3df;

// Fixture for the effects tests. It puts water under the ground level, fixes the random sequence
// and the engine time, and makes the World active. Each test then builds its own ground, tanks and
// camera, and counts the nodes that MatchEffects leaves in the scene.
class Effects : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // A fixed seed makes any effect that draws game random numbers give the same nodes on
        // every run.
        gameSrand(7);
        // The water's top is at Y = -20, below the flat ground at height 0. The splash test
        // expects its particle system just above this surface, at -20 + 0.01.
        view->getWeather().setWaterBox(irr::core::aabbox3df(-1000.f, -50.f, -1000.f, 1000.f, -20.f, 1000.f));
        // The engine clock starts at 10000 ms. The tests then call effectsAt with 20000 ms and
        // later, well past the periodic pass's period.
        device->getTimer()->setTime(10000);
        world->setActive(true);
    }

    // A flat square ground at height 0 around the origin named "terrain", with its selector,
    // made the decals' ground; the World's collision selector gets it too. Decals take whole
    // triangles, so the tiles are small beside the decals measured on them.
    void addFlatGround(irr::f32 tileSize = 1.f, irr::u32 tiles = 60)
    {
        // A 60 by 60 grid of 1-unit tiles by default, which makes a 60-unit square. The explosion
        // tests measure 30-unit scorches on it.
        irr::scene::IAnimatedMesh* plane = smgr->addHillPlaneMesh(
            "effects-ground", irr::core::dimension2df(tileSize, tileSize), irr::core::dimension2du(tiles, tiles));
        irr::scene::IMeshSceneNode* ground = smgr->addMeshSceneNode(plane->getMesh(0));
        ground->setName("terrain");
        // The selector belongs to the ground mesh node, so triangles it returns lie where that
        // node stands.
        irr::scene::ITriangleSelector* selector = smgr->createTriangleSelector(plane->getMesh(0), ground);
        ground->setTriangleSelector(selector);
        world->getMapScene().getCollisionSelector()->addTriangleSelector(selector);
        // The ground node and the World's collision meta-selector each take their own reference in
        // Irrlicht, so dropping the creation reference here leaves them owning it.
        selector->drop();
        // This runs after the node is named "terrain" and given its selector. The decal-surface
        // test shows that addDecalMeshes only takes the terrain and named mesh nodes present at
        // the time of the call.
        view->getMatchEffects().addDecalMeshes();
    }

    void placeCamera(const vector3df& at)
    {
        view->getCamera()->setPosition(at);
        // The absolute position is updated at once, so an effects pass in the same frame measures
        // its distance from the new place without waiting for a draw.
        view->getCamera()->updateAbsolutePosition();
    }

    std::vector<irr::scene::ISceneNode*> nodesOfType(irr::scene::ESCENE_NODE_TYPE type,
                                                     irr::scene::ISceneNode* below = nullptr) const
    {
        // As the View's walks see them: what hangs on the tanks' joints too.
        irr::core::array<irr::scene::ISceneNode*> found;
        // A null below walks the whole scene from the root.
        irr::scene::collectNodesOfType(below ? below : smgr->getRootSceneNode(), type, found);
        std::vector<irr::scene::ISceneNode*> nodes;
        for (irr::u32 i = 0; i < found.size(); ++i)
            nodes.push_back(found[i]);
        return nodes;
    }
    // Counts particle systems under a node, or in the whole scene. The tests compare counts before
    // and after a call, because systems from earlier steps stay in the scene.
    std::size_t particleSystems(irr::scene::ISceneNode* below = nullptr) const
    {
        return nodesOfType(irr::scene::ESNT_PSYS, below).size();
    }
    std::vector<irr::scene::DecalSceneNode*> decals() const
    {
        std::vector<irr::scene::DecalSceneNode*> result;
        for (irr::scene::ISceneNode* node : nodesOfType(irr::scene::DecalSceneNode::Type))
            result.push_back(static_cast<irr::scene::DecalSceneNode*>(node));
        return result;
    }
    // MatchEffects tags its lights with fixed IDs such as kExplosionLightId. Filtering on the ID
    // keeps other lights in the scene out of the count.
    std::vector<irr::scene::ILightSceneNode*> lights(irr::s32 id) const
    {
        std::vector<irr::scene::ILightSceneNode*> result;
        for (irr::scene::ISceneNode* node : nodesOfType(irr::scene::ESNT_LIGHT))
            if (node->getID() == id)
                result.push_back(static_cast<irr::scene::ILightSceneNode*>(node));
        return result;
    }

    // One frame of effects at the given engine time.
    void effectsAt(irr::u32 timeMs)
    {
        // The time is set before the update because the effects pass reads the engine timer to
        // decide whether its period has passed.
        device->getTimer()->setTime(timeMs);
        view->getMatchEffects().updateTankEffects();
    }

    // Adds a player whose tank uses catalogue indices 0, 0, 0 and the given secondary weapon index
    // (3 by default). The platform node is moved and updated so that the next effects pass sees
    // the tank there.
    Tank* standingTank(irr::s32 id, const vector3df& at, irr::u32 secondary = 3)
    {
        Player* player = addPlayerWithTank(id, indices(0, 0, 0, secondary));
        Tank* tank = player->getTank();
        tank->getPlatform()->getNode()->setPosition(at);
        tank->getPlatform()->getNode()->updateAbsolutePosition();
        return tank;
    }
};

TEST_F(Effects, ExplosionInTheWaterIsOnlyASplashOnTheSurface)
{
    addFlatGround();
    view->getVideoDetail().decalLevel = 2;
    view->getVideoDetail().particleEffectsLevel = 2;
    // The explosion is at Y = -30, under the water's top at -20. Even at the highest decal and
    // particle levels this gives exactly one particle system, no explosion light and no scorch.
    view->getMatchEffects().addExplosion(vector3df(5.f, -30.f, 5.f), vector3df(), vector3df(1.f, 1.f, 1.f), true,
                                         nullptr);

    const auto systems = nodesOfType(irr::scene::ESNT_PSYS);
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_FLOAT_EQ(systems[0]->getPosition().Y, -20.f + 0.01f);
    EXPECT_TRUE(lights(MatchEffects::kExplosionLightId).empty());
    EXPECT_TRUE(decals().empty());
}

TEST_F(Effects, ExplosionScorchAndSmokeFollowTheLevelsAndTheCameraDistance)
{
    struct Case
    {
        irr::u32 decalLevel, particleLevel;
        irr::f32 cameraDistance;
        std::size_t decals, smokes;
    };
    // Each row holds the decal level, the particle level and the camera's distance along X from an
    // explosion at the origin. It also gives the scorches and smokes expected for that row.
    const Case cases[] = {
        {0, 1, 10.f, 0, 0}, // no scorch, and so no smoke on it
        {1, 0, 10.f, 1, 0}, // scorch without smoke
        {1, 1, 10.f, 1, 1}, // scorch smoking near the camera
        {1, 1, 360.f, 1, 0}, // too far to smoke
    };
    addFlatGround();
    for (const Case& c : cases)
    {
        view->getVideoDetail().decalLevel = c.decalLevel;
        view->getVideoDetail().particleEffectsLevel = c.particleLevel;
        placeCamera(vector3df(c.cameraDistance, 0.5f, 0.f));
        // Earlier cases leave their nodes in the scene, so only the increase from this explosion
        // is checked.
        const std::size_t decalsBefore = decals().size();
        const std::size_t systemsBefore = particleSystems();
        view->getMatchEffects().addExplosion(vector3df(0.f, 0.f, 0.f), vector3df(), vector3df(1.f, 1.f, 1.f), true,
                                             nullptr);
        const std::string label = std::to_string(c.decalLevel) + "/" + std::to_string(c.particleLevel) + " at " +
                                  std::to_string(c.cameraDistance);
        EXPECT_EQ(decals().size() - decalsBefore, c.decals) << label;
        // The explosion's own particle system is always added; a smoke is added on top of it only
        // where the row expects one.
        EXPECT_EQ(particleSystems() - systemsBefore, 1 + c.smokes) << label << ": the explosion and its smokes";
    }
}

TEST_F(Effects, ExplosionOfScaleThreeLeavesAThirtyUnitScorchAndALightOfRadius35)
{
    addFlatGround();
    view->getVideoDetail().decalLevel = 1;
    // An explosion at (10, 0, 10) of scale 3. Its light is expected to have radius 35 and to stand
    // 1 unit higher, at (10, 1, 10).
    view->getMatchEffects().addExplosion(vector3df(10.f, 0.f, 10.f), vector3df(), vector3df(3.f, 3.f, 3.f), true,
                                         nullptr);

    const auto explosionLights = lights(MatchEffects::kExplosionLightId);
    ASSERT_EQ(explosionLights.size(), 1u);
    EXPECT_FLOAT_EQ(explosionLights[0]->getRadius(), 35.f);
    EXPECT_EQ(explosionLights[0]->getPosition(), vector3df(10.f, 1.f, 10.f));
    const auto scorches = decals();
    ASSERT_EQ(scorches.size(), 1u);
    const irr::core::aabbox3df box = scorches[0]->getBoundingBox();
    // Whole triangles touching the 30-unit box, of 1-unit tiles.
    EXPECT_GE(box.getExtent().X, 30.f);
    // Taking whole triangles can add at most one 1-unit tile on each side, so the upper bound is
    // 30 + 2 × 1, plus a small tolerance.
    EXPECT_LE(box.getExtent().X, 32.01f);
    EXPECT_GE(box.getExtent().Z, 30.f);
    EXPECT_LE(box.getExtent().Z, 32.01f);
    EXPECT_TRUE(scorches[0]->getFade());
    // The scorch fades, with a fade time of 20 within a lifetime of 60, both as the decal node
    // reports them.
    EXPECT_FLOAT_EQ(scorches[0]->getFadeTime(), 20.f);
    EXPECT_FLOAT_EQ(scorches[0]->getLifetime(), 60.f);
}

TEST_F(Effects, DamagedTanksSmokeBelowTwentyPercentAndWrecksSmokeFromTheirHusks)
{
    struct Case
    {
        irr::s32 id;
        irr::s32 hitPoints; // of 100
        std::size_t turretSmokes;
        std::size_t huskSmokes;
    };
    // With 100 maximum hit points, 19 is below 20 % and smokes from the turret, while exactly 20
    // does not. At 0 hit points the tank is destroyed: there is no turret smoke, and three smokes
    // come from its wreck's husk parts.
    const Case cases[] = {{4, 19, 1, 0}, {5, 20, 0, 0}, {6, 0, 0, 3}};
    std::vector<Tank*> tanks;
    for (const Case& c : cases)
    {
        // The tanks stand 20 units apart per ID along X, at 80, 100 and 120.
        Tank* tank = standingTank(c.id, vector3df(20.f * irr::f32(c.id), 0.f, 0.f));
        tank->getArmor()->setMaxHitPoints(100);
        tank->getArmor()->setHitPoints(c.hitPoints);
        tanks.push_back(tank);
        // Every player holds a wreck; only a destroyed tank's smokes.
        Player* player = world->getPlayer(c.id);
        player->setWreck(Wreck::build(*tank, c.id, *smgr, *world->getPhysicsWorld()));
        // Each part node is asserted because a null node passed to particleSystems would count the
        // whole scene instead of one part.
        for (int part = 0; part < Wreck::kPartCount; ++part)
            ASSERT_NE(player->getWreck()->getPartNode(Wreck::PartKind(part)), nullptr) << part;
    }
    placeCamera(vector3df(0.f, 5.f, 0.f));
    // 20000 ms is 10 s after the fixture's start time, so the periodic pass is due and runs on
    // this call.
    effectsAt(20000);

    for (std::size_t i = 0; i < tanks.size(); ++i)
    {
        const Case& c = cases[i];
        EXPECT_EQ(particleSystems(tanks[i]->getTurret()->getNode()), c.turretSmokes) << c.hitPoints;
        const Wreck& wreck = *world->getPlayer(c.id)->getWreck();
        std::size_t huskSmokes = 0;
        for (int part = 0; part < Wreck::kPartCount; ++part)
            huskSmokes += particleSystems(wreck.getPartNode(Wreck::PartKind(part)));
        EXPECT_EQ(huskSmokes, c.huskSmokes) << c.hitPoints;
    }
    // The pass records the engine time at which it ran.
    EXPECT_EQ(view->getMatchEffects().getLastEffectsTime(), 20000u);
}

// The optional particles of driving (a tank's splashes in the water, its dust, the impacts of
// its secondary weapon) are left out at the lowest particle level; the level decides, not the
// camera or the tank.
TEST_F(Effects, ParticleLevelZeroLeavesOutTheOptionalParticlesOfTanks)
{
    struct Case
    {
        irr::u32 particleLevel;
        std::size_t splashes;
    };
    // Level 0 adds no splash. Levels 1 and 2 each add one splash for the tank standing in the
    // water.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}};
    // Y = -30 is under the water's top at -20, so the tank's driving particles are splashes.
    Tank* tank = standingTank(4, vector3df(0.f, -30.f, 0.f));
    placeCamera(vector3df(0.f, 5.f, -10.f));
    irr::u32 now = 20000;
    for (const Case& c : cases)
    {
        view->getVideoDetail().particleEffectsLevel = c.particleLevel;
        const std::size_t before = particleSystems();
        // Each case is one second after the last, well past the period, so every call runs a pass.
        effectsAt(now += 1000);
        EXPECT_EQ(particleSystems() - before, c.splashes) << "level " << c.particleLevel;
        // Particle systems may appear elsewhere, but never under the platform node of this
        // undamaged tank.
        EXPECT_EQ(particleSystems(tank->getPlatform()->getNode()), 0u) << "a whole tank does not smoke";
    }
}

TEST_F(Effects, PeriodicPassRunsAboutEveryFourTenthsOfASecond)
{
    Tank* tank = standingTank(4, vector3df(20.f, 0.f, 0.f));
    tank->getArmor()->setMaxHitPoints(100);
    // 10 of 100 hit points is below 20 %, so each pass adds one smoke on the turret.
    tank->getArmor()->setHitPoints(10);
    placeCamera(vector3df(0.f, 5.f, 0.f));
    irr::scene::ISceneNode* turret = tank->getTurret()->getNode();
    effectsAt(20000);
    ASSERT_EQ(particleSystems(turret), 1u);
    // Exactly 400 ms after the last pass does not run one; 20401 does, adding a second smoke and
    // moving the last effects time.
    effectsAt(20400);
    EXPECT_EQ(particleSystems(turret), 1u) << "0.4 s is not past the period";
    effectsAt(20401);
    EXPECT_EQ(particleSystems(turret), 2u);
    EXPECT_EQ(view->getMatchEffects().getLastEffectsTime(), 20401u);
}

// The vehicle reports its speed from the chassis' velocity; the contact flags are what the
// last physics step found. Both are set by hand so that the platform can be moved in steps.
TEST_F(Effects, TrackPrintsEveryThreeAndAHalfUnitsAboveFiveKilometresAnHour)
{
    addFlatGround();
    view->getVideoDetail().decalLevel = 1;
    // Particle level 0 leaves out dust, so only decals (the track prints) are counted.
    view->getVideoDetail().particleEffectsLevel = 0;
    Tank* tank = standingTank(4, vector3df(0.f, 0.f, 0.f));
    physics::RaycastVehicle* vehicle = tank->getVehicle();
    ASSERT_NE(vehicle, nullptr);
    placeCamera(vector3df(0.f, 5.f, -5.f));
    irr::scene::ISceneNode* platform = tank->getPlatform()->getNode();

    auto printsAfterDriving = [&](irr::f32 speedKmh, irr::f32 toZ) {
        const std::size_t before = decals().size();
        // Dividing km/h by 3.6 gives units per second. The velocity points along the platform's
        // direction, which is the way the tank is then moved, along +Z.
        vehicle->getChassis().setLinearVelocity(tank->getPlatformDirection() * (speedKmh / 3.6f));
        // The vehicle takes its speed from the chassis when it is updated; the contact flags
        // are then set as if the wheels stood on ground.
        vehicle->getBulletVehicle()->updateVehicle(0.f);
        for (int wheel = 0; wheel < vehicle->getNumWheels(); ++wheel)
            vehicle->getWheelInfo(wheel)->m_raycastInfo.m_isInContact = true;
        // The platform moves in 0.5-unit steps with one effects update per step, so print
        // positions fall on this grid.
        for (irr::f32 z = platform->getPosition().Z; z <= toZ; z += 0.5f)
        {
            platform->setPosition(vector3df(0.f, 0.f, z));
            platform->updateAbsolutePosition();
            view->getMatchEffects().updateTankEffects();
        }
        return decals().size() - before;
    };
    // 4 km/h is below the 5 km/h threshold, so driving from 0 to 20 leaves no print.
    EXPECT_EQ(printsAfterDriving(4.f, 20.f), 0u) << "at walking pace no prints";
    // From z = 20 (last print at the origin): prints at 20, then every 3.5 (first step past 3.4).
    EXPECT_EQ(printsAfterDriving(30.f, 34.f), 5u);
    // The last print of the sequence 20, 23.5, 27, 30.5, 34 is at Z = 34.
    EXPECT_NEAR(tank->lastTrackPrintPosition.Z, 34.f, 0.01f);
}

TEST_F(Effects, SecondaryWeaponSizesGrowWithItsCatalogueIndex)
{
    // 100 tiles of 0.1 units make a 10-unit square, fine enough to measure a 1.4-unit hole.
    addFlatGround(0.1f, 100u);
    view->getVideoDetail().decalLevel = 2;
    view->getVideoDetail().particleEffectsLevel = 2;
    Tank* tank = standingTank(4, vector3df(0.f, 0.f, 0.f), 2);
    Weapon* secondary = tank->getSecondaryWeapon();
    ASSERT_NE(secondary, nullptr);
    ASSERT_EQ(secondary->getIndex(), 2);
    irr::core::array<irr::scene::ISceneNode*> sprays;
    // The weapon's bullet spray node hangs under the weapon node and is found by its type.
    smgr->getSceneNodesFromType(irr::scene::ESNT_BULLET_SPRAY, sprays, secondary->getNode());
    ASSERT_EQ(sprays.size(), 1u);
    auto* spray = static_cast<irr::scene::BulletSpraySceneNode*>(sprays[0]);

    // The secondary's muzzle flash is one particle system under the spray, scaled to 0.75,
    // together with one light tagged kSecondaryFireLightId.
    view->getMatchEffects().addMuzzleFlash(*tank, false);
    const auto flashes = nodesOfType(irr::scene::ESNT_PSYS, spray);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->getScale(), vector3df(0.75f, 0.75f, 0.75f));
    EXPECT_EQ(lights(MatchEffects::kSecondaryFireLightId).size(), 1u);

    placeCamera(vector3df(0.f, 5.f, -5.f));
    secondary->setFiring(true);
    // The weapon is firing with no reload left, so the next pass puts a hole decal where the spray
    // reports its hit.
    secondary->setReloadCountdown(0);
    spray->HitPosition = vector3df(2.f, 0.f, 2.f);
    effectsAt(30000);
    const auto holes = decals();
    ASSERT_EQ(holes.size(), 1u);
    // Whole triangles touching the 1.4-unit box, of 0.1-unit tiles.
    EXPECT_GE(holes[0]->getBoundingBox().getExtent().X, 1.4f);
    // 1.4 plus one 0.1-unit tile on each side gives 1.6, plus a small tolerance.
    EXPECT_LE(holes[0]->getBoundingBox().getExtent().X, 1.61f);
    EXPECT_FLOAT_EQ(holes[0]->getFadeTime(), 1.f);
    EXPECT_TRUE(spray->isVisible());

    secondary->setFiring(false);
    // 16 ms later, after firing stops, the pass hides the spray and resets HitPosition to the
    // origin.
    effectsAt(30016);
    EXPECT_FALSE(spray->isVisible());
    EXPECT_EQ(spray->HitPosition, vector3df(0.f, 0.f, 0.f));
}

TEST_F(Effects, DecalSurfacesAreTheTerrainAndMeshNodesOfTheKnownNames)
{
    // Both nodes share the cube mesh; each takes a reference, so the creation reference is dropped
    // after both are added.
    irr::scene::IMesh* cube = smgr->getGeometryCreator()->createCubeMesh(vector3df(4.f, 4.f, 4.f));
    irr::scene::IMeshSceneNode* rock = smgr->addMeshSceneNode(cube);
    rock->setName("rock1");
    irr::scene::IMeshSceneNode* other = smgr->addMeshSceneNode(cube);
    other->setName("house");
    cube->drop();
    smgr->addLightSceneNode()->setName("rock2"); // a light has no triangles
    smgr->addEmptySceneNode()->setName("terrain"); // a terrain without selector adds none

    view->getMatchEffects().addDecalMeshes();
    DecalManager* decals = view->getMatchEffects().getDecalManager();
    ASSERT_NE(decals, nullptr);
    // House has no known name, rock2 is a light and the terrain has no selector, so only rock1's
    // selector is added.
    EXPECT_EQ(decals->getSelector()->getSelectorCount(), 1) << "only rock1";
    // The node named "terrain" is still taken as the terrain node, even though it adds no
    // triangles.
    EXPECT_NE(decals->getTerrainNode(), nullptr);
}
} // namespace
