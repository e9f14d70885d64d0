// A game link lost in a loaded map, then a new link to a server that names the map again
// and fires (streams/lost_link.stream): the lost map's scene goes with the link, and what
// looks for surfaces in the scene (the burst, its scorch) finds only the new map's nodes.
#include "MatchReplay.h"

#include "match/MatchHost.h"
#include "scene/SceneWalk.h"
#include "view/DecalManager.h"
#include "view/DecalSceneNode.h"
#include "view/MatchEffects.h"
#include "world/MatchEntities.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace
{
constexpr irr::u32 kLinkLostMs = 1000;
constexpr irr::u32 kMapAgainMs = 1500;
constexpr irr::u32 kShellBurstMs = 2200;
} // namespace

class LostLinkReplayTest : public MatchReplay
{
protected:
    size_t decalCount() const
    {
        irr::core::array<irr::scene::ISceneNode*> decals;
        irr::scene::collectNodesOfType(smgr->getRootSceneNode(), irr::scene::DecalSceneNode::Type, decals);
        return decals.size();
    }
};

TEST_F(LostLinkReplayTest, ASurfaceLookUpAfterTheLinkIsLostFindsOnlyTheNewMapsNodes)
{
    load("lost_link.stream");
    playUntil(kLinkLostMs);
    const irr::u32 mapTriangles = world->getMapScene().getCollisionSelector()->getTriangleCount();
    ASSERT_GT(mapTriangles, 0u) << "the map was loaded";
    loseLinkAndJoinAgain();
    EXPECT_EQ(world->getMapScene().getCollisionSelector()->getTriangleCount(), 0u) << "the lost map's scene is gone";
    EXPECT_EQ(view->getMatchEffects().getDecalManager()->getSelector()->getTriangleCount(), 0u);
    EXPECT_FALSE(controller->getMatchHost().isMatchRunning());

    playUntil(kMapAgainMs + 20);
    ASSERT_TRUE(controller->getMatchHost().isMatchRunning()) << "the new server's map started a match";
    EXPECT_EQ(world->getMapScene().getCollisionSelector()->getTriangleCount(), mapTriangles);
    EXPECT_GT(view->getMatchEffects().getDecalManager()->getSelector()->getTriangleCount(), 0u);

    // The burst and its scorch look up the surfaces: under the address sanitizer a selector
    // left over from the lost map reads freed nodes here.
    playUntil(kShellBurstMs - 20);
    ASSERT_NE(world->getMatchEntities().getProjectile(1), nullptr) << "the new server's shell flies";
    const size_t decalsBefore = decalCount();
    playUntil(kShellBurstMs + 100);
    EXPECT_EQ(world->getMatchEntities().getProjectile(1), nullptr) << "the shell burst";
    EXPECT_GT(decalCount(), decalsBefore) << "its scorch on the ground";
}
