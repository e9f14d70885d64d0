#include "NetControllerFixture.h"

#include "network/PacketBuilders.h"

#include <ctime>

// A server's ping comes back byte for byte; a "ping" shorter than its own header must
// neither send back bytes of an earlier message (the LOGIN with the password digest, or
// uninitialised memory) nor leave a network thread writing nothing in a loop. One case per
// kind of link. The authentication link uses the fixed ports, so CTest runs this alone.
namespace
{
constexpr const char* kDigest = "5f4dcc3b5aa765d61d8327deb882cf99";
// Type 1001 with a size field of 0 and of 1: four bytes on the wire each.
constexpr const char* kShortPings[] = {"0000e903", "0100e903"};
// A well-formed ping sent after them: its echo shows the link still writes.
constexpr const char* kPing = "1000e903"
                              "11111111"
                              "22222222"
                              "33333333";

std::string hexOf(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes)
    {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Peer actions: the two short pings, the good one, then a message the client acts on.
std::string shortPingsThen(const std::string& marker)
{
    std::string actions;
    for (const char* ping : kShortPings)
        actions += R"({"raw": ")" + std::string(ping) + R"("}, )";
    return actions + R"({"raw": ")" + kPing + R"("}, )" + marker;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
} // namespace

class PingEchoTest : public NetControllerFixture
{
protected:
    // What the client wrote after `before` packets: only the good ping's echo, exactly.
    void expectOnlyTheGoodPingEchoed(const PeerServer& peer, size_t before)
    {
        std::vector<RecordedPacket> packets = peer.waitForPackets(before + 1);
        pollUntil([] { return false; }, 200); // time for anything else to arrive
        packets = peer.packets();
        EXPECT_FALSE(peer.sawBadHeader()) << "the client wrote a header the peer cannot frame";
        ASSERT_EQ(packets.size(), before + 1) << "nothing but the echo of the good ping";
        EXPECT_EQ(hexOf(packets[before].bytes), kPing) << "returned byte for byte";
    }

    // An idle client spends almost no processor time; a thread that writes an empty
    // record again and again would take a whole core.
    void expectNoThreadSpins()
    {
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        pollUntil([] { return false; }, 500);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        EXPECT_LT(processCpuSeconds() - cpuBefore, 0.5 * wall);
    }
};

TEST_F(PingEchoTest, OnTheAuthenticationLinkAfterALogin)
{
    storeAccount("tanker", kDigest);
    menuController->hooks["login false"] = [this] { network->sendToAuthServer(buildLogin("tanker", kDigest)); };
    PeerServer auth("auth",
                    R"({"on_packet": {"5": [)" +
                        shortPingsThen(R"({"send": 5000, "fields": {"name": "after", "host": "10.0.0.1",
                                                   "port": 20000}}]}})"),
                    Networking::kPrimaryAuthPort);
    initWithAuthServer();
    ASSERT_TRUE(pollUntil([&] { return ui.serverListWindow.rows.size() == 1; })) << "the link still reads";
    EXPECT_EQ(ui.serverListWindow.rows[0]->name, "after");
    ASSERT_EQ(ofType(auth.packets(), PACKET_LOGIN).size(), 1u);
    expectOnlyTheGoodPingEchoed(auth, 1);
    expectNoThreadSpins();
}

TEST_F(PingEchoTest, OnTheGameLinkAfterALogin)
{
    startThreads();
    PeerServer game("game", R"({"auto": false, "on_packet": {"5": [)" +
                                shortPingsThen(R"({"send": 5001, "fields": {"name": "after"}}]}})"));
    connectToGame(game);
    // Any earlier record will do; the LOGIN is the one whose bytes matter most.
    network->getConnection()->send(buildLogin("tanker", kDigest));
    ASSERT_TRUE(pollUntil([&] { return world->getServerName() == "after"; })) << "the link still reads";
    expectOnlyTheGoodPingEchoed(game, 1);
    expectNoThreadSpins();
}

TEST_F(PingEchoTest, OnAStatusQuery)
{
    startThreads();
    // The client sends nothing on a query: the short pings meet fresh send records.
    PeerServer game("game", R"({"auto": false, "on_accept": [)" +
                                shortPingsThen(R"({"send": 5001, "fields": {"name": "after"}}]})"));
    irr::s32 id = ui.serverListWindow.addServer(static_cast<irr::u16>(game.port()), "", "127.0.0.1");
    ServerListEntry entry = entryFor(game, id);
    network->queryServerStatus(&entry);
    ASSERT_TRUE(pollUntil([&] { return ui.serverListWindow.find(id)->state == kServerAnswered; }));
    EXPECT_EQ(ui.serverListWindow.find(id)->name, "after");
    expectOnlyTheGoodPingEchoed(game, 0);
    expectNoThreadSpins();
}
