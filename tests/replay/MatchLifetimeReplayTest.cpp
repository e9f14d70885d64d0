// The end of a match is the end of its map, whichever way it ends: the game link lost in the
// middle of it, or the next map status. Replayed from streams/match.stream: after the end
// the World and the scene are as they were before the first map (an empty physics world, a
// scene holding the camera alone, no teams, no map record), the effects hold nothing of the
// map, and the next map starts from there.
#include "MatchReplay.h"

#include "match/MatchHost.h"
#include "platform/physics/PhysicsWorld.h"
#include "view/DecalManager.h"
#include "view/MatchEffects.h"
#include "view/particles/ParticleManager.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr irr::u32 kOwnTankMs = 5000;
constexpr irr::u32 kNextMapMs = 14000;
constexpr irr::s32 kBotId = 8;
} // namespace

class MatchLifetimeReplayTest : public MatchReplay
{
protected:
    // What the scene holds, by node type, under its root.
    std::vector<std::string> sceneTypes() const
    {
        std::vector<std::string> types;
        for (irr::scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren())
            types.push_back(smgr->getSceneNodeTypeName(node->getType()) ? smgr->getSceneNodeTypeName(node->getType())
                                                                        : "?");
        return types;
    }

    // Everything a map set up is gone again.
    void expectNoMap(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_FALSE(controller->getMatchHost().isMatchRunning());
        EXPECT_EQ(world->getMap(), nullptr);
        EXPECT_TRUE(world->getTeams().empty());
        ASSERT_NE(world->getPhysicsWorld(), nullptr);
        EXPECT_EQ(world->getPhysicsWorld()->getNumCollisionObjects(), 0) << "the map's and the tanks' bodies";
        EXPECT_EQ(sceneTypes(), std::vector<std::string>{"camera"});
        EXPECT_EQ(world->getMapScene().getCollisionSelector()->getTriangleCount(), 0u);
        EXPECT_EQ(view->getMatchEffects().getDecalManager()->getSelector()->getTriangleCount(), 0u);
        EXPECT_EQ(view->getMatchEffects().getParticleManager()->map, nullptr) << "the wind of a map that went";
        EXPECT_EQ(world->getLocalPlayer()->getTank(), nullptr);
        EXPECT_TRUE(world->getLocalPlayer()->getStats()->getKillTimes().empty());
    }
};

TEST_F(MatchLifetimeReplayTest, ALostLinkEndsTheMatchWithEverythingOfItsMap)
{
    load("match.stream");
    playUntil(kOwnTankMs + 500);
    ASSERT_NE(world->getMap(), nullptr);
    ASSERT_NE(player(kBotId)->getTank(), nullptr);
    ASSERT_GT(world->getPhysicsWorld()->getNumCollisionObjects(), 0);
    ASSERT_FALSE(world->getTeams().empty());

    loseLinkAndJoinAgain();
    expectNoMap("the link lost");
    EXPECT_EQ(player(kBotId), nullptr) << "the other players left with the game";

    // The next server's map status starts the next match from there.
    playUntil(kNextMapMs + 100);
    ASSERT_TRUE(controller->getMatchHost().isMatchRunning());
    EXPECT_NE(world->getMap(), nullptr);
    EXPECT_GT(world->getMapScene().getCollisionSelector()->getTriangleCount(), 0u);
    EXPECT_GT(view->getMatchEffects().getDecalManager()->getSelector()->getTriangleCount(), 0u);
    EXPECT_EQ(view->getMatchEffects().getParticleManager()->map, world->getMap());
    loseLinkAndJoinAgain();
    expectNoMap("the second link lost");
}

// At the next map status the last match ends as it does with the link: the next one then
// holds only what it set up itself (one terrain, its own teams).
TEST_F(MatchLifetimeReplayTest, TheNextMapStatusEndsTheLastMatchBeforeTheNextLoads)
{
    load("match.stream");
    playUntil(kNextMapMs - 100);
    ASSERT_NE(world->getMap(), nullptr);
    const irr::u32 firstMapTriangles = world->getMapScene().getCollisionSelector()->getTriangleCount();
    playUntil(kNextMapMs + 100);
    ASSERT_NE(world->getMap(), nullptr);
    EXPECT_EQ(world->getMapScene().getCollisionSelector()->getTriangleCount(), firstMapTriangles)
        << "one map's collision, not two";
    EXPECT_EQ(world->getTeams().size(), 2u);
    size_t terrains = 0;
    for (irr::scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren())
        terrains += node->getType() == irr::scene::ESNT_TERRAIN ? 1 : 0;
    EXPECT_EQ(terrains, 1u);
}
