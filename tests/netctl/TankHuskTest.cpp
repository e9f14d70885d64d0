// Wrecks of destroyed tanks, on a World with a physics world and real tanks from the
// generated media. A requested team switch destroys a living tank, which makes its wreck;
// a respawn removes it.

#include "MatchHarness.h"

#include "app/Controller.h"
#include "core/GameRandom.h"
#include "match/MatchHost.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/LogCapture.h"
#include "world/TankWorkshop.h"
#include "world/Wreck.h"

#include <ISceneManager.h>
#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <string>

namespace
{
using irr::core::vector3df;

const char* const kPrefixes[] = {"HUSK_ARMOR_", "HUSK_TURRET_", "HUSK_BARREL_"};

// A team game; the player given joins with a tank (and its body) in team 1.
void matchWithBodies(MatchHarness& h, irr::s32 id)
{
    h.makeTeamGame();
    if (id != MatchHarness::kLocalId)
        h.deliver(playerJoin(static_cast<uint32_t>(id), "Bot"));
    h.deliver(setTank(static_cast<uint32_t>(id), 1));
}

// The player's tank is destroyed (a requested team switch of a living tank).
void destroy(MatchHarness& h, irr::s32 id)
{
    h.deliver(playerSwitchTeam(static_cast<uint32_t>(id), true));
}

physics::PhysicsWorld& physicsOf(MatchHarness& h)
{
    return *h.world->getPhysicsWorld();
}

irr::scene::ISceneNode* sceneNode(MatchHarness& h, const std::string& name)
{
    return h.device->getSceneManager()->getSceneNodeFromName(name.c_str());
}

// Scene nodes of that name: a queued body keeps its node until the next update.
int nodesNamed(MatchHarness& h, const std::string& name)
{
    irr::core::array<irr::scene::ISceneNode*> nodes;
    h.device->getSceneManager()->getSceneNodesFromType(irr::scene::ESNT_ANY, nodes);
    int count = 0;
    for (irr::u32 i = 0; i < nodes.size(); ++i)
        if (name == nodes[i]->getName())
            ++count;
    return count;
}
} // namespace

// Each part of a wreck is a node and a body of the same name, in the husk group with the
// husk mask, for short and long player ids.
TEST(TankHusks, AWreckIsThreeNamedBodiesInTheHuskGroup)
{
    for (const irr::s32 id : {12, 123})
    {
        SCOPED_TRACE(id);
        MatchHarness h;
        matchWithBodies(h, id);
        destroy(h, id);
        for (const char* prefix : kPrefixes)
        {
            const std::string name = prefix + std::to_string(id);
            SCOPED_TRACE(name);
            physics::RigidBody* body = physicsOf(h).getCollisionObjectByName(name);
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->getCollisionGroup(), 8);
            EXPECT_EQ(body->getCollisionMask(), 350);
            ASSERT_NE(body->getNode(), nullptr);
            EXPECT_EQ(std::string(body->getNode()->getName()), name);
            EXPECT_EQ(sceneNode(h, name), body->getNode());
        }
        EXPECT_EQ(physicsOf(h)
                      .getCollisionObjectByName("HUSK_BARREL_" + std::to_string(id))
                      ->getCollisionShape()
                      ->getLocalScaling(),
                  vector3df(2.f, 2.f, 1.f));
    }
}

// The turret and barrel are thrown up by 800 to 1000 and 800 to 1200 (over their masses of
// 100 and 50), sideways by no more than that; the armor lies still. The tank's own body
// waits 49.5 below its platform, no longer colliding.
TEST(TankHusks, PartsAreThrownWithinTheirRangesAndTheTankBodyGoesBelow)
{
    for (const uint32_t seed : {1u, 2u, 3u, 99u, 12345u})
    {
        SCOPED_TRACE(seed);
        MatchHarness h;
        matchWithBodies(h, 12);
        Tank& tank = *h.player(12)->getTank();
        const vector3df platform = tank.getPlatform()->getNode()->getAbsolutePosition();
        gameSrand(seed);
        destroy(h, 12);

        const vector3df armor = physicsOf(h).getCollisionObjectByName("HUSK_ARMOR_12")->getLinearVelocity();
        EXPECT_EQ(armor, vector3df(0.f, 0.f, 0.f));
        const struct
        {
            const char* name;
            float lowest, highest;
        } thrown[] = {{"HUSK_TURRET_12", 8.f, 10.f}, {"HUSK_BARREL_12", 16.f, 24.f}};
        for (const auto& part : thrown)
        {
            SCOPED_TRACE(part.name);
            const vector3df v = physicsOf(h).getCollisionObjectByName(part.name)->getLinearVelocity();
            EXPECT_GE(v.Y, part.lowest - 1e-3f);
            EXPECT_LE(v.Y, part.highest + 1e-3f);
            EXPECT_LE(std::fabs(v.X), v.Y + 1e-3f);
            EXPECT_LE(std::fabs(v.Z), v.Y + 1e-3f);
        }
        const vector3df body = tank.getBody()->getPosition();
        EXPECT_NEAR(body.Y, platform.Y - 49.5f, 1e-3f);
        EXPECT_NEAR(body.X, platform.X, 1e-3f);
        EXPECT_NEAR(body.Z, platform.Z, 1e-3f);
        EXPECT_EQ(tank.getBody()->getCollisionFlags(), 4);
        EXPECT_FALSE(tank.getPlatform()->getNode()->isVisible());
    }
}

// The wreck stands where the tank stood: the armor half a unit above the platform, the
// turret and barrel where the live ones were, whatever happens to the tank's own body.
TEST(TankHusks, TheWreckStandsWhereTheTankStood)
{
    MatchHarness h;
    matchWithBodies(h, 12);
    Tank& tank = *h.player(12)->getTank();
    // Where the node stands now, its parents brought up to date first.
    const auto absolute = [](irr::scene::ISceneNode* node) {
        std::vector<irr::scene::ISceneNode*> chain;
        for (irr::scene::ISceneNode* at = node; at; at = at->getParent())
            chain.insert(chain.begin(), at);
        for (irr::scene::ISceneNode* at : chain)
            at->updateAbsolutePosition();
        return node->getAbsolutePosition();
    };
    const vector3df platform = absolute(tank.getPlatform()->getNode());
    const vector3df turret = absolute(tank.getTurret()->getNode());
    const vector3df barrel = absolute(tank.getTurret()->getBarrel()->getNode());
    destroy(h, 12);

    const struct
    {
        const char* name;
        vector3df expected;
    } parts[] = {{"HUSK_ARMOR_12", platform + vector3df(0.f, 0.5f, 0.f)},
                 {"HUSK_TURRET_12", turret},
                 {"HUSK_BARREL_12", barrel}};
    for (const auto& part : parts)
    {
        SCOPED_TRACE(part.name);
        irr::scene::ISceneNode* node = sceneNode(h, part.name);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->getAbsolutePosition().equals(part.expected, 1e-3f))
            << node->getAbsolutePosition().Y << " against " << part.expected.Y;
        const vector3df body = physicsOf(h).getCollisionObjectByName(part.name)->getPosition();
        EXPECT_TRUE(body.equals(part.expected, 1e-3f)) << body.Y << " against " << part.expected.Y;
    }
}

// A wreck comes with its explosion and the armor's destroyed sound.
TEST(TankHusks, AWreckExplodesWithTheArmorsDestroyedSound)
{
    MatchHarness h;
    matchWithBodies(h, 12);
    h.sounds.calls.clear();
    h.ui.journal.lines.clear();
    destroy(h, 12);
    const PartInfo& armor = *TankWorkshop::getInstance()->getArmor(0);
    ASSERT_GT(armor.soundPaths.size(), 1u);
    EXPECT_EQ(h.sounds.calls, std::vector<std::string>{armor.soundPaths[1].c_str()});
    EXPECT_EQ(h.ui.journal.count("view.addExplosion scorch"), 1u);
}

// A second destruction before a respawn replaces the wreck; a respawn queues it, and the
// next collision-object update takes the nodes out of the scene.
TEST(TankHusks, APlayerHasOneWreckUntilItsRespawn)
{
    MatchHarness h;
    matchWithBodies(h, 12);
    destroy(h, 12);
    h.player(12)->getTank()->getArmor()->setHitPoints(100); // alive again without a respawn
    destroy(h, 12);
    physicsOf(h).updateCollisionObjects();
    for (const char* prefix : kPrefixes)
    {
        const std::string name = prefix + std::string("12");
        EXPECT_EQ(nodesNamed(h, name), 1) << name;
        EXPECT_NE(physicsOf(h).getCollisionObjectByName(name), nullptr) << name;
    }

    h.deliver(tankRespawn(12, vector3df(5.f, 3.f, 5.f)));
    for (const char* prefix : kPrefixes)
        EXPECT_EQ(physicsOf(h).getCollisionObjectByName(prefix + std::string("12")), nullptr) << prefix;
    physicsOf(h).updateCollisionObjects();
    for (const char* prefix : kPrefixes)
        EXPECT_EQ(sceneNode(h, prefix + std::string("12")), nullptr) << prefix;
}

// A tank without a body gets no wreck, but is still stilled: hidden, drives off, clips
// full, nothing firing.
TEST(TankHusks, ATankWithoutABodyHasNoWreckButIsStillReset)
{
    MatchHarness h;
    matchWithBodies(h, 12);
    Tank& tank = *h.player(12)->getTank();
    tank.setBody(nullptr);
    tank.getPlatform()->setDrive(1.f, -1.f);
    Weapon& primary = *tank.getPrimaryWeapon();
    primary.setAmmunition(0);
    primary.setReloadCountdown(500);
    primary.setFiring(true);
    h.ui.journal.lines.clear();
    destroy(h, 12);

    for (const char* prefix : kPrefixes)
        EXPECT_EQ(sceneNode(h, prefix + std::string("12")), nullptr) << prefix;
    EXPECT_FALSE(h.ui.journal.has("view.addExplosion scorch"));
    EXPECT_FALSE(tank.getPlatform()->getNode()->isVisible());
    EXPECT_EQ(tank.getPlatform()->getLeftDrive(), 0.f);
    EXPECT_EQ(tank.getPlatform()->getRightDrive(), 0.f);
    EXPECT_EQ(primary.getAmmunition(), primary.getClipSize());
    EXPECT_EQ(primary.getReloadCountdown(), 0);
    EXPECT_FALSE(primary.isFiring());
}

// A wreck outlives neither its player nor its match, and a physics world or scene that went
// before it (a new map, a lost link) is noticed: ending it then touches neither.
TEST(TankHusks, AWreckEndsSafelyAfterItsPhysicsWorldAndSceneWent)
{
    MatchHarness h;
    matchWithBodies(h, 12);
    destroy(h, 12);
    ASSERT_NE(h.player(12)->getWreck(), nullptr);
    ASSERT_NE(h.player(12)->getWreck()->getPartNode(Wreck::kArmorPart), nullptr);

    h.world->setPhysicsWorld(h.world->makePhysicsWorld());
    h.device->getSceneManager()->clear();
    EXPECT_EQ(h.player(12)->getWreck()->getPartNode(Wreck::kArmorPart), nullptr) << "its node left the scene";
    h.player(12)->removeWreck();
    EXPECT_EQ(h.player(12)->getWreck(), nullptr);
}

// The match takes the wrecks with it when it ends.
TEST(TankHusks, TheNextMatchStartsWithoutTheLastOnesWrecks)
{
    MatchHarness h;
    matchWithBodies(h, 12);
    destroy(h, 12);
    ASSERT_NE(h.player(12)->getWreck(), nullptr);
    h.controller->getMatchHost().startMatchWithoutMap();
    EXPECT_EQ(h.player(12)->getWreck(), nullptr);
    EXPECT_EQ(h.player(12)->getTank(), nullptr);
    physicsOf(h).updateCollisionObjects();
    for (const char* prefix : kPrefixes)
        EXPECT_EQ(sceneNode(h, prefix + std::string("12")), nullptr) << prefix;
}
