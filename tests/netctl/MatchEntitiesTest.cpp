// The shells, mines and crates live exactly as long as their match: the match owns them,
// the World only shows the running match's store. Ending a match takes them with their
// nodes and bodies, and the next match neither lists nor accepts their ids.

#include "MatchHarness.h"

#include "app/Controller.h"
#include "match/MatchHost.h"
#include "network/PacketValidator.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using irr::core::vector3df;

constexpr irr::s32 kBot = 12;
constexpr uint32_t kShellId = 5, kMineId = 9, kCrateId = 3;

// A bot with an armed tank has fired a shell and laid a mine, and a crate waits.
void shellMineAndCrate(MatchHarness& h)
{
    h.deliver(playerJoin(kBot, "Bot"));
    h.deliver(setArmedTank(kBot, 1));
    h.deliver(newProjectile(kBot, kShellId, vector3df(1.f, 2.f, 3.f)));
    h.deliver(newLandMine(kBot, kMineId, vector3df(4.f, 0.f, 4.f)));
    h.deliver(newPowerUp(kCrateId, 0, vector3df(7.f, 1.f, 7.f)));
}

// The nodes of the match's entities, held so that the test can see them leave the scene.
std::vector<irr::scene::ISceneNode*> grabNodes(const MatchEntities& entities)
{
    std::vector<irr::scene::ISceneNode*> nodes = {entities.getProjectile(kShellId)->getNode(),
                                                  entities.getLandMine(kMineId)->getNode(),
                                                  entities.getPowerUp(kCrateId)->getNode()};
    for (irr::scene::ISceneNode* node : nodes)
        if (node)
            node->grab();
    return nodes;
}
} // namespace

TEST(MatchEntities, EndingAMatchEndsItsShellsMinesAndCratesWithTheirNodesAndBodies)
{
    MatchHarness h;
    shellMineAndCrate(h);
    const MatchEntities& first = h.world->getMatchEntities();
    ASSERT_EQ(first.getProjectiles().size(), 1u);
    ASSERT_EQ(first.getLandMines().size(), 1u);
    ASSERT_EQ(first.getPowerUps().size(), 1u);
    const physics::RigidBody* shellBody = first.getProjectile(kShellId)->getBody();
    ASSERT_NE(shellBody, nullptr);
    const std::vector<irr::scene::ISceneNode*> nodes = grabNodes(first);
    const char* const names[] = {"shell", "mine", "crate"};

    h.controller->getMatchHost().startMatchWithoutMap();
    physics::PhysicsWorld& physics = *h.world->getPhysicsWorld();
    physics.updateCollisionObjects();

    const MatchEntities& next = h.world->getMatchEntities();
    EXPECT_TRUE(next.getProjectiles().empty());
    EXPECT_TRUE(next.getLandMines().empty());
    EXPECT_TRUE(next.getPowerUps().empty());
    EXPECT_FALSE(physics.holds(shellBody)) << "the shell's body left the physics world";
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        ASSERT_NE(nodes[i], nullptr) << names[i];
        EXPECT_EQ(nodes[i]->getParent(), nullptr) << names[i] << " node left the scene";
        nodes[i]->drop();
    }
}

// A message about a shell, mine or crate of the match before is refused by the validator
// with its reason, and changes nothing; without any match the World shows an empty store.
TEST(MatchEntities, AnIdOfThePreviousMatchIsRefusedThroughTheValidator)
{
    const struct
    {
        const char* name;
        std::function<void(MatchHarness&)> deliver;
        std::function<void(const PacketValidator&, const World&)> lookUp;
        const char* reason;
    } cases[] = {
        {"a shell going off", [](MatchHarness& h) { h.deliver(deleteProjectile(kShellId, vector3df())); },
         [](const PacketValidator& check, const World& world) { check.projectile(world, kShellId, 4); },
         "No projectile with the id 5"},
        {"a mine going off", [](MatchHarness& h) { h.deliver(deleteLandMine(kMineId, vector3df())); },
         [](const PacketValidator& check, const World& world) { check.landMine(world, kMineId, 4); },
         "No land mine with the id 9"},
        {"a crate taken away", [](MatchHarness& h) { h.deliver(deletePowerUp(kCrateId)); },
         [](const PacketValidator& check, const World& world) { check.powerUp(world, kCrateId, 4); },
         "No power-up with the id 3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        shellMineAndCrate(h);
        h.controller->getMatchHost().startMatchWithoutMap();
        h.ui.journal.lines.clear();
        LogCapture log;
        c.deliver(h);
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        EXPECT_TRUE(log.contains("Dropped ")) << log.text();
        EXPECT_TRUE(h.ui.journal.lines.empty()) << "no explosion, no line";

        const PacketValidator check(PACKET_DELETE_PROJECTILE, sizeof(IdPositionMessage));
        EXPECT_THROW(c.lookUp(check, *h.world), PacketError);
        h.controller->getMatchHost().apply(event::GameLinkClosed{});
        EXPECT_THROW(c.lookUp(check, *h.world), PacketError) << "no match runs";
    }
}
