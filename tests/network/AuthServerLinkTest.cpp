/*
 * Checks how Networking tells authentication links from other links. Two scripted peers listen on
 * the primary and secondary authentication ports and a third game peer listens on any port. Three
 * links connect to them, and once every connect has succeeded and both authentication greetings
 * have arrived, the ids and verdicts Networking gives each link are compared.
 */
#include "LinkFixture.h"

#include "network/Networking.h"
#include "support/PeerServer.h"

// These peers listen on the two fixed authentication ports, so the test runs alone.
class AuthServerLinkTest : public LinkFixture
{
};

TEST_F(AuthServerLinkTest, AConnectedLinkIsJudgedByItsPeersAddressAndPort)
{
    Networking networking(1);
    PeerServer primary("auth", "{}", Networking::kPrimaryAuthPort);
    PeerServer secondary("auth", "{}", Networking::kSecondaryAuthPort);
    PeerServer game("game", "{\"auto\": false}");

    ConnectionPtr toPrimary = makeLink();
    ConnectionPtr toSecondary = makeLink();
    ConnectionPtr toGame = makeLink();
    ASSERT_TRUE(toPrimary->connect("127.0.0.1", Networking::kPrimaryAuthPort));
    ASSERT_TRUE(toSecondary->connect("localhost", "20001"));
    ASSERT_TRUE(toGame->connect("127.0.0.1", static_cast<uint16_t>(game.port())));
    // Connects finish asynchronously, so the test waits for all three results before checking any
    // of them.
    ASSERT_TRUE(pollUntil([&] { return connectResults.size() == 3; }));
    for (const auto& result : connectResults)
        ASSERT_FALSE(result) << result.message();

    // The greeting of each authentication server arrives on its link.
    ASSERT_TRUE(pollUntil([&] { return received.size() == 2; }));

    EXPECT_EQ(networking.getAuthenticationServerId(toPrimary), 1);
    EXPECT_EQ(toSecondary->getRemoteAddress(), "127.0.0.1") << "the peer's dotted address, not the name";
    // This link was made with a host name, so its id rests on the resolved address and port it
    // reports.
    EXPECT_EQ(networking.getAuthenticationServerId(toSecondary), 2);
    EXPECT_FALSE(networking.isAuthenticationServer(toGame));
    EXPECT_TRUE(networking.isAuthenticationServer(toPrimary));
}
