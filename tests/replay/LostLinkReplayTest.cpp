// A game link lost in a loaded map, then a new link whose server fires before it names a
// map (streams/lost_link.stream): what looks for surfaces in the scene must not reach the
// nodes the lost map's scene took with it.
#include "MatchReplay.h"

#include "match/MatchHost.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "view/DecalManager.h"
#include "view/MatchEffects.h"
#include "world/MatchEntities.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace
{
constexpr irr::u32 kLinkLostMs = 1000;
constexpr irr::u32 kShellBurstMs = 2200;
} // namespace

class LostLinkReplayTest : public MatchReplay
{
protected:
    // The game link closes as an error; the player joins again on a new one, where the
    // match runs before its map status (as the harness starts one).
    void loseLinkAndJoinAgain()
    {
        NetworkController& network = *controller->getNetworkController();
        link->close(false, Connection::kClosedOnError);
        network.onConnectionClosed(link);
        link.reset(new RecordingConnection(Networking::getInstance()->getIOServicePool()));
        network.adoptLink(link, NetworkController::LinkKind::Game);
        world->getLocalPlayer()->setConnection(link);
        controller->getMatchHost().startMatchWithoutMap();
    }
};

TEST_F(LostLinkReplayTest, ASurfaceLookUpAfterTheLinkIsLostFindsNoNodeOfTheLostMap)
{
    load("lost_link.stream");
    playUntil(kLinkLostMs);
    ASSERT_GT(world->getMapScene().getCollisionSelector()->getTriangleCount(), 0u) << "the map was loaded";
    loseLinkAndJoinAgain();
    EXPECT_EQ(world->getMapScene().getCollisionSelector()->getTriangleCount(), 0u);
    EXPECT_EQ(view->getMatchEffects().getDecalManager()->getSelector()->getTriangleCount(), 0u);

    // The burst and its scorch look up the surfaces: under the address sanitizer a selector
    // left over from the lost map reads freed nodes here.
    playUntil(kShellBurstMs - 20);
    ASSERT_NE(world->getMatchEntities().getProjectile(1), nullptr) << "the new server's shell flies";
    playUntil(kShellBurstMs + 100);
    EXPECT_EQ(world->getMatchEntities().getProjectile(1), nullptr) << "the shell burst";
}
