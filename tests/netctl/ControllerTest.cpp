/*
 * Tests the controller's per-frame timing against a recording game server. Each update call adds
 * its frame time to accumulators, but only while a local player is in a game. From those
 * accumulators the controller sends tank states to the game server at most once per frame per 100
 * ms, and refreshes the server list every 30000 ms. The tests count what reached the server by
 * sending a chat marker after the frames. Other tests check that a quit posted during a poll ends
 * the loop, and that a closed game link clears the game but keeps the local player.
 */
#include "NetControllerFixture.h"

#include "match/MatchHost.h"
#include "network/PacketBuilders.h"
#include "world/Tank.h"

#include <boost/asio/post.hpp>

class ControllerTest : public NetControllerFixture
{
protected:
    // The local player in a game, with a tank whose platform sits at (1, 2, 3).
    void joinWithTank()
    {
        world->addLocalPlayer();
        giveTank();
    }

    void giveTank()
    {
        // The node's absolute position is updated here so that it already reads (1, 2, 3) before
        // any frame is drawn, as the first tank state expects. The brake is set so the state
        // carries a flag of 1.
        auto tank = std::make_unique<Tank>();
        irr::scene::ISceneNode* node = device->getSceneManager()->addEmptySceneNode();
        node->setPosition(irr::core::vector3df(1, 2, 3));
        node->updateAbsolutePosition();
        tank->getPlatform()->setNode(node);
        tank->getPlatform()->setBrake(true);
        world->getLocalPlayer()->setTank(std::move(tank));
    }

    // Tank states the server has received once a marker sent after them has arrived.
    std::vector<RecordedPacket> tankStatesSent(PeerServer& game)
    {
        // The link delivers in order, so once this marker arrives, every tank state sent before it
        // has arrived too. Markers from earlier calls stay in the recording, so the wait is for
        // the running total.
        network->sendToGameServer(buildChat("marker"));
        ++markers;
        std::vector<RecordedPacket> packets;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Each wait asks for one more packet than already seen. The 5 s deadline keeps a lost
        // marker from hanging the test; the expectation below then reports it.
        while (ofType(packets, PACKET_CHAT).size() < markers && std::chrono::steady_clock::now() < deadline)
            packets = game.waitForPackets(packets.size() + 1, 100);
        EXPECT_EQ(ofType(packets, PACKET_CHAT).size(), markers) << "the marker never arrived";
        // States from earlier calls are included: a second call returns the total so far.
        return ofType(packets, PACKET_TANK_STATE);
    }

    size_t markers = 0;

    size_t refreshes() const { return ui.journal.count("refreshServerList"); }
};

TEST_F(ControllerTest, TheTankStateGoesOutTenTimesPerSecondOfFrameTime)
{
    startThreads();
    PeerServer game("game", R"({"auto": false})");
    connectToGame(game);
    joinWithTank();

    // 50 frames of 20 ms make 1000 ms of frame time, which is 10 reports at one per 100 ms.
    for (int frame = 0; frame < 50; ++frame)
        controller->update(20.0f);

    auto states = tankStatesSent(game);
    ASSERT_EQ(states.size(), 10u);
    float position[3];
    // The test reads the platform position as three floats from byte 16 of the packet, and the
    // brake flag from byte 36.
    std::memcpy(position, states[0].bytes.data() + 16, sizeof(position));
    EXPECT_EQ(position[0], 1.0f);
    EXPECT_EQ(position[1], 2.0f);
    EXPECT_EQ(position[2], 3.0f);
    EXPECT_EQ(states[0].bytes[36], 1) << "brake flag";
}

// Frame sequences and the reports they send, each starting from empty accumulators.
struct FrameCase
{
    const char* name;
    std::vector<float> frames;
    size_t reports;
};

class TankStateTimingTest : public ControllerTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(TankStateTimingTest, OneReportPerHundredMillisecondsAndAtMostOnePerFrame)
{
    startThreads();
    PeerServer game("game", R"({"auto": false})");
    connectToGame(game);
    joinWithTank();
    for (float frame : GetParam().frames)
        controller->update(frame);
    EXPECT_EQ(tankStatesSent(game).size(), GetParam().reports);
}

// Worked case: with 30 ms frames the accumulator runs 30, 60, 90, 120 (send, 20 left), 50, 80, 110
// (send, 10 left), 40, 70, 100 (send). A 250 ms frame sends once and keeps 50 ms, so 40 and then
// 10 more reach 100 and send again.
INSTANTIATE_TEST_SUITE_P(
    Frames, TankStateTimingTest,
    ::testing::Values(FrameCase{"ThirtyMsFramesSendOnTheFourthSeventhAndTenth", std::vector<float>(10, 30.0f), 3},
                      FrameCase{"ThreeThirtyMsFramesSendNothing", std::vector<float>(3, 30.0f), 0},
                      FrameCase{"OneLongFrameSendsOnce", {250.0f}, 1},
                      FrameCase{"TheLongFramesRemainderCountsTowardsTheNext", {250.0f, 40.0f, 10.0f}, 2},
                      FrameCase{"AVeryLongFrameStillSendsOnce", {100000.0f}, 1}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST_F(ControllerTest, WithoutAJoinedGameNothingIsTimed)
{
    // With no local player, the 60000 ms are not counted; the 30000 ms countdown below starts from
    // zero.
    controller->update(60000.0f);
    EXPECT_EQ(refreshes(), 0u);
    // The accumulators did not advance: the first 29999 ms in a game refresh nothing.
    world->addLocalPlayer();
    controller->update(29999.0f);
    EXPECT_EQ(refreshes(), 0u);
    controller->update(1.0f);
    EXPECT_EQ(refreshes(), 1u);
    // 65000 ms cross the 30000 ms period twice, yet only one refresh goes out in a single frame.
    controller->update(65000.0f);
    EXPECT_EQ(refreshes(), 2u) << "one refresh however long the frame";
}

TEST_F(ControllerTest, APlayerWithoutATankSendsNothingButTheTimeIsStillSpent)
{
    startThreads();
    PeerServer game("game", R"({"auto": false})");
    connectToGame(game);
    world->addLocalPlayer();
    // The 250 ms still reduce the accumulator to 50 ms, even though there is no tank to report.
    controller->update(250.0f); // no tank: nothing sent, 50 ms left
    giveTank();
    controller->update(40.0f); // 90 ms
    EXPECT_EQ(tankStatesSent(game).size(), 0u);
    controller->update(10.0f); // 100 ms
    EXPECT_EQ(tankStatesSent(game).size(), 1u);
}

TEST_F(ControllerTest, QuitSetDuringThePollEndsTheLoop)
{
    // pollNetwork returns true while the loop should go on.
    EXPECT_TRUE(controller->pollNetwork());
    // The posted quit runs inside the next poll, so that same poll already returns false.
    boost::asio::post(Networking::getInstance()->getMainService(), [&] { controller->quit(); });
    EXPECT_FALSE(controller->pollNetwork());
    EXPECT_FALSE(controller->pollNetwork()) << "the flag stays set";
}

TEST_F(ControllerTest, ALostGameLinkEndsTheGameButKeepsTheLocalPlayer)
{
    joinWithTank();
    world->addPlayer(std::make_unique<Player>());
    // Applying the closed-link event empties the player list. That list is what the timed sends
    // depend on.
    controller->getMatchHost().apply(event::GameLinkClosed{});
    EXPECT_TRUE(world->getPlayers().empty()) << "no game: the timed sends stop";
    EXPECT_EQ(world->getLocalPlayer()->getTank(), nullptr);
    EXPECT_NE(world->getPhysicsWorld(), nullptr);
}
