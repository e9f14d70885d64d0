/*
 * Tests how the NetworkController opens, keeps and ends game links and status queries against a
 * scripted PeerServer. SetUp starts the network threads, and the test thread stands in for the
 * frame loop by polling the main service. Each test gives the peer a JSON script of what to send
 * and when, or uses its default answers. It then drives the controller, polls until a visible
 * effect appears (the server name, the link count, a row's state), and checks the packets the peer
 * recorded, the recording interface's journal and notice, and the World's players.
 */
#include "NetControllerFixture.h"

#include "support/LogCapture.h"

// Game links and status queries against a game peer on a free port (never the two
// authentication ports).
class NetworkLinksTest : public NetControllerFixture
{
protected:
    // Only the thread pool is started, not init, so no test here opens an authentication link
    // unless it makes one itself.
    void SetUp() override { startThreads(); }
};

TEST_F(NetworkLinksTest, AGameLinkBeforeAnyLoginStaysConnectedSendsNothingAndTakesTheServerName)
{
    PeerServer game("game");
    connectToGame(game);

    // The server's status on a game link names the match's server and keeps the link.
    ASSERT_TRUE(pollUntil([&] { return world->getServerName() == "Peer Server"; }));
    EXPECT_TRUE(world->getPlayers().empty());
    // The connected link is handed to the local player as its connection, the same object the
    // controller holds as its main link.
    EXPECT_EQ(world->getLocalPlayer()->getConnection(), network->getConnection());
    EXPECT_TRUE(network->getConnection()->isOpen());
    EXPECT_TRUE(game.packets().empty());
    EXPECT_FALSE(network->isConnectedToAuthServer());
}

TEST_F(NetworkLinksTest, ALoggedInPlayerJoinsWithItsIdAndNameAndIsListed)
{
    // A server that only listens: its map status would name a map this test's folder does
    // not hold, and the refused map would close the link before the checks below.
    PeerServer game("game", R"({"auto": false})");
    world->getLocalPlayer()->setId(7);
    world->getLocalPlayer()->setName("tanker");
    connectToGame(game);

    auto packets = game.waitForPackets(1);
    // Filtering by type keeps the count check on joins alone, whatever else the client may have
    // written.
    auto joins = ofType(packets, PACKET_PLAYER_JOIN);
    ASSERT_EQ(joins.size(), 1u);
    const RecordedPacket& join = joins[0];
    uint32_t id = 0;
    // After the four header bytes (two for the size, two for the type, as rawPacketHex lays them
    // out) the join carries the 32-bit player id, then the name in a 30-byte field from offset 8
    // that fieldText cuts at its first zero byte.
    std::memcpy(&id, join.bytes.data() + 4, 4);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(fieldText(join, 8, 30), "tanker");
    // Joining lists the local player in the World as its only player.
    ASSERT_EQ(world->getPlayers().size(), 1u);
    EXPECT_EQ(world->getPlayers()[0], world->getLocalPlayer());
}

TEST_F(NetworkLinksTest, ASecondMainConnectWhileTheFirstIsPendingDoesNothing)
{
    PeerServer game("game");
    ServerListEntry entry = entryFor(game);
    network->connectToGameServer(&entry);
    ConnectionPtr first = network->getConnection();
    // The second game connect and the authentication connect both come while the first link is
    // still connecting, and both are dropped.
    network->connectToGameServer(&entry);
    network->connectToAuthServer(1);

    EXPECT_EQ(network->getConnection(), first);
    EXPECT_EQ(network->getLinkCount(), 1u);
    ASSERT_TRUE(pollUntil([&] { return !network->isConnecting(); }));
    EXPECT_TRUE(game.waitForAccepted(1));
    // The peer accepted exactly one socket, so the dropped calls never opened one of their own.
    EXPECT_EQ(game.acceptedConnections(), 1);
}

TEST_F(NetworkLinksTest, AFailedGameConnectReturnsToTheServerListAndAllowsTheNextConnect)
{
    int closedPort = 0;
    {
        PeerServer gone("game");
        closedPort = gone.port();
    }
    LogCapture log;
    ServerListEntry dead;
    dead.host = "127.0.0.1";
    dead.port = static_cast<irr::u16>(closedPort);
    network->connectToGameServer(&dead);
    ASSERT_TRUE(pollUntil([&] { return !network->isConnecting(); }));

    EXPECT_TRUE(log.contains("Could not Connect to 127.0.0.1:" + std::to_string(closedPort)));
    EXPECT_FALSE(network->getConnection());
    EXPECT_EQ(network->getLinkCount(), 0u);
    EXPECT_TRUE(ui.journal.has("menu.showMenu 1"));
    EXPECT_TRUE(ui.journal.has("serverListWindow.show"));
    EXPECT_TRUE(ui.journal.has("serverListWindow.focus"));

    // A fresh connect on the same controller succeeds, so the failed one left nothing pending
    // behind it.
    PeerServer game("game");
    connectToGame(game);
    EXPECT_TRUE(network->getConnection()->isOpen());
}

TEST_F(NetworkLinksTest, AnUnresolvableHostFailsWithoutHoldingTheFrameLoop)
{
    ServerListEntry nowhere;
    // Names under the reserved .invalid domain never resolve, so the failure comes from the
    // look-up itself.
    nowhere.host = "host.invalid";
    nowhere.port = 20000;
    network->connectToGameServer(&nowhere);
    // The call returned at once; the look-up ends later, during a poll.
    EXPECT_TRUE(network->isConnecting());
    // The longer timeout leaves room for a slow resolver to give up.
    ASSERT_TRUE(pollUntil([&] { return !network->isConnecting(); }, 20000));
    EXPECT_EQ(network->getLinkCount(), 0u);
}

TEST_F(NetworkLinksTest, AStatusQuerySendsNothingFillsItsRowAndCloses)
{
    PeerServer game("game", R"({"server_status": {"name": "Hill", "players": 3, "max_players": 12,
                                "map": "tundra", "game_mode": 1}})");
    // The row id returned here travels in the entry, so the query's answer fills this row of the
    // window.
    irr::s32 id = ui.serverListWindow.addServer(static_cast<irr::u16>(game.port()), "", "127.0.0.1");
    ServerListEntry entry = entryFor(game, id);
    network->queryServerStatus(&entry);
    EXPECT_FALSE(network->getConnection()) << "a query never becomes the main link";

    ASSERT_TRUE(pollUntil([&] { return ui.serverListWindow.find(id)->state == kServerAnswered; }));
    const ServerListEntry& row = *ui.serverListWindow.find(id);
    EXPECT_EQ(row.name, "Hill");
    EXPECT_EQ(row.players, 3);
    EXPECT_EQ(row.maxPlayers, 12);
    EXPECT_EQ(row.mapName, "tundra");
    EXPECT_EQ(row.gameMode, 1);
    // The peer sees the query's connection closed by the client once the status has been read.
    EXPECT_TRUE(game.waitForClosed(0));
    // The link count falls only after a poll on the main service has run the closed notice.
    ASSERT_TRUE(pollUntil([&] { return network->getLinkCount() == 0; }));
    EXPECT_TRUE(game.packets().empty());
    EXPECT_TRUE(world->getServerName().empty()) << "a query's status does not name the match's server";
}

TEST_F(NetworkLinksTest, AFailedStatusQueryMarksItsRowUnreachable)
{
    int closedPort = 0;
    {
        PeerServer gone("game");
        closedPort = gone.port();
    }
    irr::s32 id = ui.serverListWindow.addServer(static_cast<irr::u16>(closedPort), "", "127.0.0.1");
    ServerListEntry* row = ui.serverListWindow.find(id);
    // Stale values are put in the row first, so the checks below show that an unreachable query
    // clears them to zero and empty.
    row->players = 5;
    row->mapName = "valley";
    network->queryServerStatus(row);
    ASSERT_TRUE(pollUntil([&] { return row->state == kServerUnreachable; }));
    EXPECT_EQ(row->players, 0);
    EXPECT_EQ(row->maxPlayers, 0);
    EXPECT_EQ(row->mapName, "");
    EXPECT_EQ(network->getLinkCount(), 0u);
}

TEST_F(NetworkLinksTest, AGameLinkLostOnAnErrorShowsTheNoticeAndReturnsToTheStartMenu)
{
    // The peer waits 100 ms after accepting and then resets the connection, so the client sees an
    // error rather than an ordinary close.
    PeerServer game("game", R"({"auto": false, "on_accept": [{"wait_ms": 100}, {"reset": true}]})");
    connectToGame(game);
    ASSERT_TRUE(pollUntil([&] { return network->getLinkCount() == 0; }));

    ASSERT_EQ(ui.disconnectNotice.lines.size(), 1u);
    EXPECT_EQ(ui.disconnectNotice.lines[0], "Disconnected from the server");
    EXPECT_EQ(ui.disconnectNotice.colours[0], 0xFFFFFF00u);
    EXPECT_EQ(ui.disconnectNotice.displayTime, 4u);
    EXPECT_TRUE(ui.disconnectNotice.visible);
    for (const char* step : {"loadingMenu.clearText", "hud.hide", "menu.showMenu 1"})
        EXPECT_TRUE(ui.journal.has(step)) << step;
    // No map was announced: there was no match, and nothing of a map to end.
    EXPECT_FALSE(ui.journal.has("view.forgetMap"));
    EXPECT_FALSE(network->getConnection());
    EXPECT_FALSE(world->getLocalPlayer()->getConnection());
    EXPECT_NE(world->getPhysicsWorld(), nullptr) << "the World keeps a physics world";
}

TEST_F(NetworkLinksTest, AGameLinkClosedByTheClientReturnsToTheStartMenuWithoutTheNotice)
{
    PeerServer game("game");
    connectToGame(game);
    // A close marked as the client's own still returns to the start menu, but shows no notice.
    network->getConnection()->close(false, Connection::kClosedByClient);
    ASSERT_TRUE(pollUntil([&] { return network->getLinkCount() == 0; }));
    EXPECT_TRUE(ui.disconnectNotice.lines.empty());
    EXPECT_TRUE(ui.journal.has("menu.showMenu 1"));
}

// Whether the player is in a game is the network's to say: only a connected game link that
// has not been closed is one, whatever the player's own note of its link says; closing the
// main link ends it at once, before the closed notice has run.
TEST_F(NetworkLinksTest, OnlyAConnectedOpenGameLinkIsAGameAndClosingTheMainLinkEndsIt)
{
    PeerServer game("game", R"({"auto": false})");
    EXPECT_FALSE(network->hasGameLink()) << "no link";
    ServerListEntry entry = entryFor(game);
    network->connectToGameServer(&entry);
    EXPECT_FALSE(network->hasGameLink()) << "still connecting";
    ASSERT_TRUE(pollUntil([&] { return !network->isConnecting(); }));
    ASSERT_TRUE(network->hasGameLink());
    // Clearing the player's own connection leaves hasGameLink true, so the answer comes from the
    // controller's link alone.
    world->getLocalPlayer()->setConnection(nullptr);
    EXPECT_TRUE(network->hasGameLink()) << "the player's note is not asked";

    network->closeMainLink();
    EXPECT_FALSE(network->hasGameLink()) << "closed, its notice still to come";
    ASSERT_TRUE(pollUntil([&] { return network->getLinkCount() == 0; }));
    EXPECT_TRUE(ui.journal.has("menu.showMenu 1")) << "the closed notice ended the game";

    // An adopted authentication link that the player holds as its connection does not count as a
    // game link either.
    ConnectionPtr authentication(new Connection(Networking::getInstance()->getIOServicePool()));
    network->adoptLink(authentication, NetworkController::LinkKind::Authentication);
    world->getLocalPlayer()->setConnection(authentication);
    EXPECT_FALSE(network->hasGameLink()) << "a main link to the authentication server";
}

// Cancel on the loading screen just after the connect completed, before the poll runs its
// notice: the link still ends with its closed notice, nobody is handed the dead link, and
// the next connect goes ahead.
TEST_F(NetworkLinksTest, ACancelAsTheConnectCompletesLeavesNoDeadLink)
{
    PeerServer game("game", R"({"auto": false})");
    world->getLocalPlayer()->setId(7);
    world->getLocalPlayer()->setName("tanker");
    ServerListEntry entry = entryFor(game);
    network->connectToGameServer(&entry);
    ConnectionPtr link = network->getConnection();
    // The host look-up ends in a handler of the main service; the connect itself completes
    // on a network thread. One handler at a time, so that nothing runs the connect notice.
    boost::asio::io_service& main = Networking::getInstance()->getIOServicePool().getMainIOService();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!link->isOpen() && std::chrono::steady_clock::now() < deadline)
        if (main.poll_one() == 0)
            std::this_thread::yield();
    ASSERT_TRUE(link->isOpen());
    // Waits for the network thread to mark the connect as finished.
    while (link->isConnecting())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // its connect notice waits
    // The close lands before the queued connect notice runs, so that notice finds its link already
    // closed.
    link->close(false, Connection::kClosedByClient);

    ASSERT_TRUE(pollUntil([&] { return network->getLinkCount() == 0; })) << "the closed notice came";
    EXPECT_FALSE(network->getConnection());
    EXPECT_FALSE(network->isConnecting());
    EXPECT_FALSE(world->getLocalPlayer()->getConnection());
    // No join went out, because the connect notice never acted on the dead link.
    EXPECT_TRUE(world->getPlayers().empty()) << "nobody joined over the dead link";
    EXPECT_TRUE(ui.disconnectNotice.lines.empty());

    // The same peer accepts a second connection, which becomes the main link and the player's
    // connection.
    connectToGame(game);
    EXPECT_TRUE(network->getConnection()->isOpen());
    EXPECT_EQ(world->getLocalPlayer()->getConnection(), network->getConnection());
}

TEST_F(NetworkLinksTest, ARefusedJoinShowsTheServersTextAndClosesTheLink)
{
    // The peer answers the join with a refusal carrying this text.
    PeerServer game("game", R"({"join_error": "Server is full"})");
    world->getLocalPlayer()->setId(3);
    LogCapture log;
    // The refusal may close the link before the poll returns, so the check that it is still open
    // is skipped.
    connectToGame(game, false);
    ASSERT_TRUE(pollUntil([&] { return network->getLinkCount() == 0; }));

    // The server's text takes the place of the generic disconnect line; it is not added after it.
    ASSERT_EQ(ui.disconnectNotice.lines.size(), 1u) << "no \"Disconnected from the server\" after it";
    EXPECT_EQ(ui.disconnectNotice.lines[0], "Server is full");
    EXPECT_EQ(ui.disconnectNotice.colours[0], 0xFFFFFF00u);
    EXPECT_EQ(ui.disconnectNotice.displayTime, 4u);
    EXPECT_TRUE(log.contains("Error on joining server: Server is full"));
    EXPECT_TRUE(ui.journal.has("menu.showMenu 1"));
}

// A game server must never make the client send the stored credentials, nor fill the
// login state or the server list.
TEST_F(NetworkLinksTest, AuthenticationMessagesFromAGameServerAreIgnored)
{
    // The stored password is read back at the end, unchanged, to show that no message from this
    // peer overwrote it.
    storeAccount("tanker", "0123456789abcdef0123456789abcdef");
    // Fails the test if any message from the game server starts a login.
    menuController->hooks["login false"] = [&] { ADD_FAILURE() << "the greeting of a game server started a login"; };
    // The message of type 5001 comes last as a sentinel: once its name reaches the World, every
    // message before it has been handled.
    PeerServer game("game", R"({"auto": false, "on_accept": [
        {"send": 1}, {"send": 8}, {"send": 7, "fields": {"message": "x"}},
        {"send": 9, "fields": {"player_id": 99, "name": "evil"}},
        {"send": 5000, "fields": {"name": "Fake", "host": "1.2.3.4", "port": 1}},
        {"send": 5001, "fields": {"name": "sentinel"}}]})");
    LogCapture log;
    connectToGame(game);
    ASSERT_TRUE(pollUntil([&] { return world->getServerName() == "sentinel"; }));

    EXPECT_TRUE(ofType(game.packets(), PACKET_LOGIN).empty());
    // The local id stays 0, so the player id the peer sent was not taken.
    EXPECT_EQ(world->getLocalPlayer()->getId(), 0);
    EXPECT_TRUE(ui.serverListWindow.rows.empty());
    EXPECT_TRUE(ui.loginWindow.errorText.empty());
    EXPECT_FALSE(ui.journal.has("play"));
    EXPECT_TRUE(log.contains("Ignored PACKET_AUTHENTICATE"));
    EXPECT_EQ(storedValue(Setting::kPassword), "0123456789abcdef0123456789abcdef");
}

TEST_F(NetworkLinksTest, APingIsEchoedAtAnySizeAndAnUnknownTypeKeepsTheLink)
{
    // The four-byte headers give sizes of 16, 20 and 8, the sizes the echoes are checked against
    // below.
    const std::string ping16 = "1000e903"
                               "01000000"
                               "02000000"
                               "03000000";
    const std::string ping20 = "1400e903"
                               "0a000000"
                               "0b000000"
                               "0c000000"
                               "0d000000";
    const std::string ping8 = "0800e903"
                              "05000000";
    // rawPacketHex(304, 4) sends a type-4 header with a size of 304 and a zero body; the log line
    // below shows it was read as unknown and dropped, while the link stayed open.
    PeerServer game("game", R"({"auto": false, "on_accept": [{"raw": ")" + ping16 + R"("}, {"raw": ")" + ping20 +
                                R"("}, {"raw": ")" + ping8 + R"("}, {"raw": ")" + rawPacketHex(304, 4) +
                                R"("}, {"send": 5001, "fields": {"name": "after"}}]})");
    LogCapture log;
    connectToGame(game);
    ASSERT_TRUE(pollUntil([&] { return world->getServerName() == "after"; }));

    // The three echoes come back in the order the pings were sent.
    auto echoes = ofType(game.waitForPackets(3), PACKET_PING);
    ASSERT_EQ(echoes.size(), 3u);
    EXPECT_EQ(echoes[0].size, 16);
    EXPECT_EQ(echoes[1].size, 20);
    EXPECT_EQ(echoes[2].size, 8);
    // Byte 16 of the 20-byte echo is the first byte of ping20's last word.
    EXPECT_EQ(echoes[1].bytes[16], 0x0d) << "echoed byte for byte";
    EXPECT_TRUE(log.contains("UNKNOWN PACKET [304][4]"));
    EXPECT_TRUE(network->getConnection() && network->getConnection()->isOpen());
}
