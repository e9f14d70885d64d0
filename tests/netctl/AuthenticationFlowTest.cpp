/*
 * Drives the network controller's authentication path end to end against local PeerServer peers.
 * It covers falling back from the primary to the secondary port, the automatic login from stored
 * account settings, registration, refused answers, the bounded server list and the size check on
 * each handled packet type. Each test prepares stored settings, the login hook and a peer with a
 * scripted JSON answer before initWithAuthServer, because a peer created afterwards is not reached
 * by the first attempt. It then polls the fake UI's windows or journal until the expected state
 * appears, and checks the captured log, the World's local player and the packets the peer
 * recorded.
 */
#include "NetControllerFixture.h"

#include "network/PacketBuilders.h"
#include "support/LogCapture.h"

// The login flow against peers on the two fixed authentication ports (19999, 20001);
// CTest runs this alone.
class AuthenticationFlowTest : public NetControllerFixture
{
protected:
    // A fixed digest stored as the password; tests check it reaches the login packet unchanged and
    // never appears in the log.
    static constexpr const char* kDigest = "5f4dcc3b5aa765d61d8327deb882cf99";

    // What the real login action does once it found the boxes equal to the stored values.
    void sendStoredLoginOnAutoLogin()
    {
        // Replacing the "login false" hook lets the test stand in for the login action. It reads
        // name and password back from settings, so storeAccount must run before the hook fires.
        menuController->hooks["login false"] = [this] {
            network->sendToAuthServer(buildLogin(storedValue(Setting::kUserName), storedValue(Setting::kPassword)));
        };
    }

    bool connectedToAuth()
    {
        // A connected flag alone is not enough: also waiting for isConnecting to clear means the
        // attempt has finished before a test sends on the link.
        return pollUntil([&] { return network->isConnectedToAuthServer() && !network->isConnecting(); });
    }
};

// Only the secondary port has a peer, so the first attempt fails and server ID 2 is tried. The
// login window then shows without error text because one server answered.
TEST_F(AuthenticationFlowTest, ServerOneUnreachableFallsBackToServerTwo)
{
    PeerServer secondary("auth", "{}", Networking::kSecondaryAuthPort);
    LogCapture log;
    initWithAuthServer();
    ASSERT_TRUE(pollUntil([&] { return ui.journal.has("loginWindow.show"); }));

    EXPECT_TRUE(log.contains("Authenticating to 127.0.0.1:19999... [Server ID: 1]"));
    EXPECT_TRUE(log.contains("Could not Connect to 127.0.0.1:19999"));
    EXPECT_TRUE(log.contains("Authenticating to 127.0.0.1:20001... [Server ID: 2]"));
    EXPECT_TRUE(log.contains("Connected to 127.0.0.1:20001"));
    EXPECT_TRUE(network->isConnectedToAuthServer());
    EXPECT_TRUE(ui.loginWindow.errorText.empty());
}

TEST_F(AuthenticationFlowTest, BothServersUnreachableShowTheLoginErrorAndAllowAnotherTry)
{
    LogCapture log;
    // With no peer on either port, the error appears only after both attempts fail, and
    // isConnecting is false again so a later attempt may start.
    initWithAuthServer();
    ASSERT_TRUE(pollUntil([&] { return ui.loginWindow.errorVisible; }));
    EXPECT_EQ(ui.loginWindow.errorText, "Unable to connect to Authentication Server");
    EXPECT_TRUE(ui.loginWindow.visible);
    EXPECT_FALSE(network->isConnecting());
    EXPECT_TRUE(log.contains("Could not Connect to 127.0.0.1:19999"));
    EXPECT_TRUE(log.contains("Could not Connect to 127.0.0.1:20001"));

    // The play button's retry: server 1 again, now reachable.
    PeerServer primary("auth", "{}", Networking::kPrimaryAuthPort);
    // Calling connectToAuthServer(1) directly plays the retry. The primary peer, now listening,
    // confirms it accepted the connection.
    network->connectToAuthServer(1);
    ASSERT_TRUE(connectedToAuth());
    EXPECT_TRUE(primary.waitForAccepted(1));
}

TEST_F(AuthenticationFlowTest, TheGreetingWithAStoredAccountLogsInAndTheAnswerFillsTheServerList)
{
    storeAccount("tanker", kDigest);
    sendStoredLoginOnAutoLogin();
    // The second server row has an empty name and only host and port, so the test checks that a
    // sparse row is still listed with those two values.
    PeerServer primary("auth", R"({"player_id": 42, "account_flag": 1, "servers": [
        {"name": "Alpha", "host": "10.1.2.3", "port": 20010, "players": 3, "max_players": 16,
         "map": "valley", "game_mode": 1},
        {"name": "", "host": "beta.example", "port": 20011}]})",
                       Networking::kPrimaryAuthPort);
    initWithAuthServer();
    // Two rows appear only after the login answer is handled, so the checks below need no further
    // polling.
    ASSERT_TRUE(pollUntil([&] { return ui.serverListWindow.rows.size() == 2; }));

    EXPECT_EQ(ui.loginWindow.userName, "tanker");
    EXPECT_EQ(ui.loginWindow.password, kDigest);
    EXPECT_TRUE(ui.journal.has("menu.showMenu 1"));
    // The automatic login fills the login boxes but never shows the window.
    EXPECT_FALSE(ui.journal.has("loginWindow.show")) << "no window for an automatic login";
    auto logins = ofType(primary.packets(), PACKET_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(fieldText(logins[0], 34, 40), kDigest) << "the stored digest, unchanged";

    Player* local = world->getLocalPlayer();
    EXPECT_EQ(local->getId(), 42);
    EXPECT_EQ(local->getName(), "tanker");
    EXPECT_EQ(local->getAccountFlag(), 1);
    for (const char* step : {"loginWindow.hide", "registerWindow.hide", "serverListWindow.show", "play"})
        EXPECT_TRUE(ui.journal.has(step)) << step;

    const ServerListEntry& alpha = *ui.serverListWindow.rows[0];
    EXPECT_EQ(alpha.port, 20010);
    EXPECT_EQ(alpha.name, "Alpha");
    EXPECT_EQ(alpha.host, "10.1.2.3");
    EXPECT_EQ(alpha.state, kServerAnswered);
    EXPECT_EQ(alpha.players, 3);
    EXPECT_EQ(alpha.maxPlayers, 16);
    EXPECT_EQ(alpha.mapName, "valley");
    EXPECT_EQ(alpha.gameMode, 1);
    EXPECT_EQ(ui.serverListWindow.rows[1]->host, "beta.example");
    EXPECT_EQ(ui.serverListWindow.rows[1]->port, 20011);
}

TEST_F(AuthenticationFlowTest, AStoredNameWithoutPasswordShowsTheLoginWindowAndSendsNothing)
{
    // An empty stored password means no automatic login: the hook is never run and the peer
    // records no packet.
    storeAccount("tanker", "");
    PeerServer primary("auth", "{}", Networking::kPrimaryAuthPort);
    initWithAuthServer();
    ASSERT_TRUE(pollUntil([&] { return ui.journal.has("loginWindow.show"); }));
    EXPECT_EQ(ui.loginWindow.userName, "tanker");
    EXPECT_FALSE(ui.journal.has("login false"));
    EXPECT_TRUE(primary.packets().empty());
}

TEST_F(AuthenticationFlowTest, ARefusedLoginShowsTheServersTextAndEmptiesBothBoxes)
{
    // A refusal shows the server's own text, empties both boxes and leaves the local player's id
    // at 0.
    storeAccount("tanker", kDigest);
    sendStoredLoginOnAutoLogin();
    PeerServer primary("auth", R"({"login_result": "refuse", "login_error": "Wrong password"})",
                       Networking::kPrimaryAuthPort);
    initWithAuthServer();
    ASSERT_TRUE(pollUntil([&] { return ui.loginWindow.errorVisible; }));
    EXPECT_EQ(ui.loginWindow.errorText, "Wrong password");
    EXPECT_TRUE(ui.loginWindow.visible);
    EXPECT_EQ(ui.loginWindow.userName, "");
    EXPECT_EQ(ui.loginWindow.password, "");
    EXPECT_EQ(world->getLocalPlayer()->getId(), 0);
}

TEST_F(AuthenticationFlowTest, ARegistrationLogsInWithTheStoredDigestAndForgetsIt)
{
    // The register action stores name and digest before it sends; the automatic login is
    // only noted here, so the registration below is the first message.
    PeerServer primary("auth", "{}", Networking::kPrimaryAuthPort);
    initWithAuthServer();
    ASSERT_TRUE(pollUntil([&] { return ui.journal.has("loginWindow.show"); }));
    // The account is stored after the greeting, so the login that follows a successful
    // registration reads these values.
    storeAccount("newbie", kDigest);
    LogCapture log;
    network->sendToAuthServer(buildRegister("newbie", kDigest, "newbie@example.com"));

    // Two packets: the registration, then the login sent after the peer's default success answer.
    ASSERT_TRUE(pollUntil([&] { return primary.packets().size() >= 2; }));
    auto logins = ofType(primary.packets(), PACKET_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    // The arguments read as offset and width: 4 + 30 = 34 and 34 + 40 = 74, so name, digest and
    // version text lie back to back in the login packet.
    EXPECT_EQ(fieldText(logins[0], 4, 30), "newbie");
    EXPECT_EQ(fieldText(logins[0], 34, 40), kDigest);
    EXPECT_EQ(fieldText(logins[0], 74, 40), "1.2.1");
    ASSERT_TRUE(pollUntil([&] { return world->getLocalPlayer()->getId() != 0; }));
    // After a successful registration the stored password is cleared but the name kept.
    EXPECT_EQ(storedValue(Setting::kPassword), "");
    EXPECT_EQ(storedValue(Setting::kUserName), "newbie");
    EXPECT_TRUE(log.contains("Success register"));
    EXPECT_FALSE(log.contains(kDigest)) << "the digest is never logged";
}

TEST_F(AuthenticationFlowTest, ARefusedRegistrationShowsTheTextAndEmptiesTheFourBoxes)
{
    PeerServer primary("auth", R"({"register_result": "refuse", "register_error": "Name taken"})",
                       Networking::kPrimaryAuthPort);
    initWithAuthServer();
    ASSERT_TRUE(connectedToAuth());
    // Sent only once connectedToAuth holds, so the registration is not lost to an unfinished
    // connect.
    network->sendToAuthServer(buildRegister("newbie", kDigest, "newbie@example.com"));
    ASSERT_TRUE(pollUntil([&] { return ui.registerWindow.errorVisible; }));
    EXPECT_EQ(ui.registerWindow.errorText, "Name taken");
    EXPECT_TRUE(ui.journal.has("registerWindow.show"));
    EXPECT_TRUE(ui.journal.has("registerWindow.clearFields"));
}

TEST_F(AuthenticationFlowTest, TheServerListKeepsABoundedNumberOfRows)
{
    std::string servers;
    // Builds kMaxServerListRows + 5 identical rows as one comma-separated JSON list. The first row
    // gets no leading comma, and exactly 5 rows overflow the bound.
    for (size_t i = 0; i < kMaxServerListRows + 5; ++i)
        servers += (i ? "," : "") + std::string(R"({"name": "S", "host": "127.0.0.1", "port": 20000})");
    storeAccount("tanker", kDigest);
    sendStoredLoginOnAutoLogin();
    // A last row behind all the others, then a refused login: once the login window shows
    // it, every row was handled.
    PeerServer primary("auth", R"({"servers": [)" + servers + R"(], "on_packet": {"5": [{"send": 5000,
                           "fields": {"name": "last", "host": "10.9.9.9", "port": 9999}},
                           {"send": 7, "fields": {"message": "all rows sent"}}]}})",
                       Networking::kPrimaryAuthPort);
    LogCapture log;
    initWithAuthServer();
    // The "all rows sent" text comes from the type 7 packet queued after the late row, so seeing
    // it means every earlier row was handled. The longer wait allows for the many rows.
    ASSERT_TRUE(pollUntil([&] { return ui.loginWindow.errorText == "all rows sent"; }, 10000));
    EXPECT_EQ(ui.serverListWindow.rows.size(), kMaxServerListRows);
    // The rows past the bound write one line on the link; the others are counted.
    EXPECT_TRUE(log.contains("Server list is full: 127.0.0.1:20000 not added")) << log.text();
    EXPECT_FALSE(log.contains("10.9.9.9:9999 not added")) << log.text();
}

// Every handled type one byte short and one byte long is ignored, on the link where it
// would otherwise act. A valid list row at the end shows the earlier packets were read.
TEST_F(AuthenticationFlowTest, EveryHandledTypeOfTheWrongSizeIsIgnored)
{
    // Each pair is a packet type and its expected size. For example {2, 68} yields type-2 packets
    // of 67 and 69 bytes, so 8 pairs give 16 malformed packets.
    const uint16_t handled[][2] = {{1, 4}, {2, 68}, {6, 68}, {7, 68}, {8, 4}, {9, 40}, {5000, 276}, {5001, 216}};
    std::string actions;
    for (const auto& type : handled)
        for (int delta : {-1, +1})
            actions += R"({"raw": ")" + rawPacketHex(static_cast<uint16_t>(type[1] + delta), type[0]) + R"("},)";
    // on_accept sends every action as soon as the client connects, ending with one valid 5000 row
    // used as the completion marker.
    PeerServer primary("auth", R"({"on_accept": [)" + actions + R"({"send": 5000, "fields": {"name": "sentinel",
                           "host": "10.0.0.1", "port": 20000}}]})",
                       Networking::kPrimaryAuthPort);
    LogCapture log;
    initWithAuthServer();
    ASSERT_TRUE(pollUntil([&] { return !ui.serverListWindow.rows.empty(); }));

    // Only the genuine greeting may show the login window; the malformed type-1 packets must not
    // show it again.
    EXPECT_EQ(ui.journal.count("loginWindow.show"), 1u) << "only the real greeting acted";
    EXPECT_TRUE(ui.loginWindow.errorText.empty());
    EXPECT_TRUE(ui.registerWindow.errorText.empty());
    ASSERT_EQ(ui.serverListWindow.rows.size(), 1u) << "no row from a 5000 of the wrong size";
    EXPECT_EQ(ui.serverListWindow.rows[0]->name, "sentinel");
    EXPECT_TRUE(world->getServerName().empty()) << "no status of the wrong size";
    EXPECT_TRUE(ui.disconnectNotice.lines.empty());
    EXPECT_EQ(world->getLocalPlayer()->getId(), 0);
    EXPECT_TRUE(primary.packets().empty()) << "no login after a malformed registration answer";
    EXPECT_TRUE(network->isConnectedToAuthServer());
    const std::string text = log.text();
    size_t ignored = 0;
    // Each search restarts one character past the last match, so every ignore line is counted
    // once.
    for (size_t at = text.find("Ignored PACKET_"); at != std::string::npos; at = text.find("Ignored PACKET_", at + 1))
        ++ignored;
    // 16 is 8 handled types times the two wrong sizes, one log line each.
    EXPECT_EQ(ignored, 16u);
}
