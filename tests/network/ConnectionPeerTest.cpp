/*
 * Drives Connection against a scripted PeerServer on the loopback interface. Each test builds a
 * peer whose JSON script says what it sends on accept or how it answers packets, opens a link
 * through the fixture, and polls the main I/O service until the expected connect results, received
 * packets or closed notices are recorded. The helpers below only assemble that JSON. The tests
 * cover framing and the size limit, the order of concurrent sends, writes queued during a connect,
 * closes racing a connect or a peer reset, the raw network-thread callback, and failed set-up or
 * refused connects.
 */
#include "LinkFixture.h"

#include "network/PacketBuilders.h"
#include "network/PacketTypes.h"
#include "support/LogCapture.h"
#include "support/PeerServer.h"

#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace
{
// A peer that does nothing by itself: only what the test scripts.
std::string script(const std::string& actions)
{
    // The actions are spliced in as further members of the JSON object, so they must themselves be
    // valid members.
    return "{\"auto\": false, " + actions + "}";
}

std::string onAccept(const std::string& actions)
{
    // Takes a comma-separated list of action objects and makes them the peer's steps on accept.
    return script("\"on_accept\": [" + actions + "]");
}

std::string raw(const std::string& hex)
{
    // The hex text is passed through unchanged at two digits per byte, so its length must be even.
    return "{\"raw\": \"" + hex + "\"}";
}

class ConnectionPeerTest : public LinkFixture
{
protected:
    // With startReading false the link issues no reads, so only its writes can notice a broken
    // peer.
    ConnectionPtr connectTo(const PeerServer& peer, bool startReading = true)
    {
        ConnectionPtr link = makeLink(startReading);
        // EXPECT rather than ASSERT, because fatal assertions need a void function; a link whose
        // connect call failed is still returned.
        EXPECT_TRUE(link->connect("127.0.0.1", static_cast<uint16_t>(peer.port())));
        return link;
    }

    // The host look-up ends in a handler of the main service; the socket then connects on
    // a network thread. One handler at a time, so that no poll runs the connect notice.
    void waitForTheConnectToStart(const ConnectionPtr& link)
    {
        // The five-second cap makes a link that never opens fail the assertion below instead of
        // hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // When poll_one returns 0 no handler was ready, and yielding lets the network thread
        // progress instead of spinning.
        while (!link->isOpen() && std::chrono::steady_clock::now() < deadline)
            if (pool.getMainIOService().poll_one() == 0)
                std::this_thread::yield();
        ASSERT_TRUE(link->isOpen());
    }
};
} // namespace

// A link made to a host name reports the address it reached as dotted text.
TEST_F(ConnectionPeerTest, ALinkToAHostNameReportsThePeersDottedAddress)
{
    // An empty on_accept list makes a peer that accepts and then stays silent.
    PeerServer peer("game", script("\"on_accept\": []"));
    ConnectionPtr link = makeLink();
    // Passing the port as text makes connect resolve a service string together with the host name.
    ASSERT_TRUE(link->connect("localhost", std::to_string(peer.port())));
    ASSERT_TRUE(pollUntil([&] { return connectResults.size() == 1; }));
    ASSERT_FALSE(connectResults[0]) << connectResults[0].message();
    EXPECT_EQ(link->getRemoteAddress(), "127.0.0.1");
    EXPECT_EQ(link->getRemotePort(), peer.port());
}

TEST_F(ConnectionPeerTest, DeliversABodilessPacketAndTheOneRightBehindItEachInARecordOfItsLength)
{
    // Size 4 type 1, then size 8 type 21 with body 42, in one write.
    PeerServer peer("game", onAccept(raw("04000100"
                                         "08001500"
                                         "2a000000")));
    // The peer sends both packets in one write, so the link must split them by each header's size
    // field.
    ConnectionPtr link = connectTo(peer);
    ASSERT_TRUE(pollUntil([&] { return received.size() == 2; }));
    ASSERT_EQ(connectResults.size(), 1u);
    EXPECT_FALSE(connectResults[0]);

    // Each record holds its packet's bytes and no more: the sanitizer flags a read past them.
    EXPECT_EQ(received[0]->size, 4);
    EXPECT_EQ(received[0]->type, 1);
    EXPECT_EQ(received[1]->size, 8);
    EXPECT_EQ(received[1]->type, 21);
    // memcpy avoids an unaligned read from the body; comparing with 42 assumes a little-endian
    // host, matching the byte order the peer wrote.
    uint32_t id;
    std::memcpy(&id, received[1]->body, 4);
    EXPECT_EQ(id, 42u);
    EXPECT_TRUE(link->isOpen());
    EXPECT_EQ(link->getRemoteAddress(), "127.0.0.1");
    EXPECT_EQ(link->getRemotePort(), peer.port());
}

TEST_F(ConnectionPeerTest, AcceptsA2048BytePacketAndClosesAsAnErrorOnAHeaderOver2048)
{
    // The run of 'a' supplies kMaxPacketBodySize bytes of 0xaa at two hex digits each, so header
    // and body add up to exactly kMaxPacketSize.
    std::string full = "0008"
                       "6400" +
                       std::string(2 * kMaxPacketBodySize, 'a'); // 2048 bytes of type 100
    // The second header arrives with no body, so the size check alone must reject it.
    PeerServer peer("game", onAccept(raw(full + "0108"
                                                "0700"))); // then 2049 of type 7
    // Captures log output so that the rejection message can be checked.
    LogCapture log;
    ConnectionPtr link = connectTo(peer);
    // The test waits for the close rather than for packets, because the error close is the last
    // thing that happens.
    ASSERT_TRUE(pollUntil([&] { return closedNotices == 1; }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->size, kMaxPacketSize);
    // Checking the last body byte shows that the whole maximum-size body was read.
    EXPECT_EQ(received[0]->body[kMaxPacketBodySize - 1], 0xaa);
    EXPECT_TRUE(log.contains("Invalid Packet Length [2049][7]"));
    EXPECT_EQ(link->getCloseReason(), Connection::kClosedOnError);
    EXPECT_FALSE(link->isOpen());
    EXPECT_TRUE(peer.waitForClosed(0)) << "the peer sees the link end";
}

TEST_F(ConnectionPeerTest, KeepsEveryPacketWholeAndInOrderWhenTwoThreadsSend)
{
    PeerServer peer("game", script("\"on_accept\": []"));
    ConnectionPtr link = connectTo(peer);
    ASSERT_TRUE(pollUntil([&] { return connected(); }));
    constexpr uint32_t kPerThread = 300;
    // Each thread tags its messages with its own id and puts a running counter in ping, so the
    // peer's record shows both whether each packet is whole and the per-thread order.
    auto sender = [&link](uint32_t threadId) {
        for (uint32_t i = 0; i < kPerThread; ++i)
        {
            TankStateMessage state = buildTankState(TankStateReport());
            state.playerId = threadId;
            state.ping = i;
            link->send(state);
        }
    };
    std::thread first(sender, 1);
    std::thread second(sender, 2);
    first.join();
    second.join();

    std::vector<RecordedPacket> packets = peer.waitForPackets(2 * kPerThread);
    ASSERT_EQ(packets.size(), 2 * kPerThread);
    // Indexed by thread id 1 or 2, with slot 0 unused; only the order within each thread is
    // checked, not how the two threads interleave.
    uint32_t next[3] = {0, 0, 0};
    for (const RecordedPacket& packet : packets)
    {
        // A size other than one message would mean the two threads' bytes got mixed together.
        ASSERT_EQ(packet.size, sizeof(TankStateMessage));
        ASSERT_EQ(packet.bytes.size(), sizeof(TankStateMessage));
        TankStateMessage state;
        std::memcpy(&state, packet.bytes.data(), sizeof(state));
        ASSERT_TRUE(state.playerId == 1 || state.playerId == 2);
        EXPECT_EQ(state.ping, next[state.playerId]++) << "thread " << state.playerId;
    }
}

TEST_F(ConnectionPeerTest, WritesAPacketSentWhileConnectingBeforeTheConnectCallbackRuns)
{
    PeerServer peer("game", script("\"on_accept\": []"));
    size_t seenByPeerAtCallback = 0;
    // The main thread is held inside the callback: the packet can only reach the peer if
    // its write was started before the callback.
    onConnect = [&](const ConnectionPtr&, const boost::system::error_code&) {
        seenByPeerAtCallback = peer.waitForPackets(1).size();
    };
    ConnectionPtr link = connectTo(peer);
    // connectTo returns right after starting the connect, so the send below has to be queued while
    // the link is still connecting.
    EXPECT_TRUE(link->isConnecting());
    IdMessage loaded = buildMapLoaded(5);
    link->send(loaded);
    ASSERT_TRUE(pollUntil([&] { return connected(); }));
    // Had the write been held back until after the callback, the peer would have seen nothing
    // while the callback blocked.
    EXPECT_EQ(seenByPeerAtCallback, 1u);
    std::vector<RecordedPacket> packets = peer.packets();
    ASSERT_EQ(packets.size(), 1u);
    // The peer must receive the in-memory message byte for byte.
    EXPECT_EQ(packets[0].bytes, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&loaded),
                                                     reinterpret_cast<uint8_t*>(&loaded) + sizeof(loaded)));
}

TEST_F(ConnectionPeerTest, ClosingAfterSendWritesTheQueuedPacketsThenEndsTheStream)
{
    PeerServer peer("game", script("\"on_accept\": []"));
    ConnectionPtr link = connectTo(peer);
    for (uint32_t id = 1; id <= 3; ++id)
        link->send(buildDeleteTank(id));
    // Passing true lets the queued writes finish first, so all three packets must reach the peer
    // before the stream ends.
    link->close(true, Connection::kClosedByClient);
    ASSERT_TRUE(pollUntil([&] { return closedNotices == 1; }));
    EXPECT_EQ(link->getCloseReason(), Connection::kClosedByClient);
    std::vector<RecordedPacket> packets = peer.waitForPackets(3);
    ASSERT_EQ(packets.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(packets[i].bytes[4], i + 1);
    EXPECT_TRUE(peer.waitForClosed(0));
    // The extra polling gives a duplicate closed notice time to show up.
    pollFor(100);
    EXPECT_EQ(closedNotices, 1);

    // Nothing is queued any more on a closed link.
    link->send(buildDeleteTank(4));
    pollFor(100);
    EXPECT_EQ(peer.packets().size(), 3u);
}

TEST_F(ConnectionPeerTest, AResetAndALocalCloseTogetherGiveOneClosedNotice)
{
    // This peer resets the connection on any packet it receives.
    PeerServer peer("game", script("\"on_packet\": {\"*\": [{\"reset\": true}]}"));
    constexpr int kLinks = 5;
    for (int i = 0; i < kLinks; ++i)
    {
        // Counted relative to the start of the iteration because the fixture's counter carries
        // over from one link to the next.
        int noticesBefore = closedNotices;
        ConnectionPtr link = connectTo(peer);
        ASSERT_TRUE(pollUntil([&] { return connectResults.size() == static_cast<size_t>(i + 1); }));
        link->send(buildDeleteTank(1));
        // The peer's packet record builds up across links, so iteration i waits for i + 1 packets.
        peer.waitForPackets(i + 1);
        link->close(false, Connection::kClosedByClient); // races the peer's reset
        ASSERT_TRUE(pollUntil([&] { return closedNotices > noticesBefore; }));
        // Polling a little longer lets a second notice, from whichever path lost the race, be
        // counted.
        pollFor(50);
        EXPECT_EQ(closedNotices, noticesBefore + 1) << "link " << i;
    }
}

// Wherever a close falls around the connect, the owner hears of the connect first, and a
// link that opened ends with exactly one closed notice; one closed before it opened hears
// only of a failed connect. The closed callback is set before the connect, as owners do.
TEST_F(ConnectionPeerTest, ACloseAroundTheConnectGivesTheConnectNoticeThenOneClosedNoticeIfItOpened)
{
    PeerServer peer("game", script("\"on_accept\": []"));
    using Notices = std::vector<std::string>;
    const Notices openedThenClosed = {"connected", "closed"};
    const Notices failedOnly = {"failed"};
    const struct
    {
        const char* moment;
        std::function<void(const ConnectionPtr&)> waitForIt;
        std::vector<Notices> allowed;
    } cases[] = {
        {"while the host is looked up", [](const ConnectionPtr&) {}, {failedOnly}},
        {"as the connect completes",
         [this](const ConnectionPtr& link) {
             // Waits until the socket is open, then spins until the network thread leaves the
             // connecting state, so that the close races the connect's completion.
             waitForTheConnectToStart(link);
             while (link->isConnecting())
                 std::this_thread::yield();
         },
         {openedThenClosed, failedOnly}},
        {"after the connect, before the poll runs its notice",
         [this](const ConnectionPtr& link) {
             waitForTheConnectToStart(link);
             while (link->isConnecting())
                 std::this_thread::yield();
             // The short sleep lets the connect finish while its notice is still queued, unpolled,
             // on the main service.
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
         },
         {openedThenClosed}},
        {"after the connect notice ran",
         [this](const ConnectionPtr&) { ASSERT_TRUE(pollUntil([&] { return connected(); })); },
         {openedThenClosed}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.moment);
        // Cleared for each case because the fixture's records build up.
        notices.clear();
        connectResults.clear();
        ConnectionPtr link = connectTo(peer);
        c.waitForIt(link);
        link->close(false, Connection::kClosedByClient);
        // connected() waits for any connect result, success or failure, since every case must
        // report one.
        ASSERT_TRUE(pollUntil([&] { return connected(); }));
        pollFor(50);
        // The recorded sequence of notices must match one of the sequences this case allows; on
        // failure it is printed.
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), notices), c.allowed.end())
            << ::testing::PrintToString(notices);
        EXPECT_FALSE(link->isOpen());
    }
}

TEST_F(ConnectionPeerTest, EchoesAPingOnTheNetworkThreadBeforeTheMainThreadSeesIt)
{
    // Kept as hex text so that the echo can be compared with it exactly.
    const std::string ping = "1000"
                             "e903"
                             "01000000"
                             "02000000"
                             "00000000";
    PeerServer peer("game", onAccept(raw(ping)));
    ConnectionPtr link = makeLink();
    std::mutex orderMutex;
    std::vector<std::string> order;
    std::thread::id echoThread;
    // Runs on the network thread before the packet is handed to the main thread, so the ping is
    // echoed without waiting for a poll.
    link->setRawReceiveCallback([&](const ConnectionPtr& from, const Packet& packet) {
        // The raw and main callbacks run on different threads, so both guard the order record with
        // this mutex.
        std::lock_guard<std::mutex> lock(orderMutex);
        order.push_back("raw");
        echoThread = std::this_thread::get_id();
        if (packet.type == PACKET_PING)
            from->send(&packet);
    });
    // Replacing the packet callback means this test records received packets itself.
    link->setPacketCallback([&](const ConnectionPtr&, std::unique_ptr<Packet> packet) {
        std::lock_guard<std::mutex> lock(orderMutex);
        order.push_back("main");
        received.push_back(std::move(packet));
    });
    ASSERT_TRUE(link->connect("127.0.0.1", static_cast<uint16_t>(peer.port())));
    ASSERT_TRUE(pollUntil([&] { return received.size() == 1; }));
    std::vector<RecordedPacket> echoed = peer.waitForPackets(1);
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(hexOf(echoed[0].bytes.data(), echoed[0].bytes.size()), ping) << "returned byte for byte";
    // The lock is held while reading because the network thread wrote to the same record.
    std::lock_guard<std::mutex> lock(orderMutex);
    EXPECT_EQ(order, (std::vector<std::string>{"raw", "main"}));
    // Proves the raw callback ran on a thread other than the test's own.
    EXPECT_NE(echoThread, std::this_thread::get_id());
}

TEST_F(ConnectionPeerTest, ClosesAsAnErrorWhenAWriteFails)
{
    PeerServer peer("game", script("\"on_packet\": {\"*\": [{\"reset\": true}]}"));
    ConnectionPtr link = connectTo(peer, false); // not reading: only the writes can notice
    ASSERT_TRUE(pollUntil([&] { return connected(); }));
    ASSERT_FALSE(connectResults[0]);
    // The first write may still leave before the reset arrives; a later one cannot.
    bool closed = pollUntil([&] {
        link->send(buildDeleteTank(1));
        return closedNotices > 0;
    });
    ASSERT_TRUE(closed);
    EXPECT_EQ(link->getCloseReason(), Connection::kClosedOnError);
    EXPECT_EQ(link->getRemoteAddress(), "127.0.0.1") << "falls back to the stored address";
    pollFor(50);
    // A failing write must close the link only once, however many sends follow.
    EXPECT_EQ(closedNotices, 1);
}

TEST_F(ConnectionPeerTest, AnAddressQueryAfterThePeerResetNeverThrows)
{
    // This peer resets the connection straight after accepting it.
    PeerServer peer("game", onAccept("{\"reset\": true}"));
    ConnectionPtr link = connectTo(peer, false);
    ASSERT_TRUE(pollUntil([&] { return connected(); }));
    // Fifty queries about two milliseconds apart, so that some of them fall after the reset has
    // reached the socket.
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_NO_THROW(EXPECT_EQ(link->getRemoteAddress(), "127.0.0.1"));
        // The same port is reported before and after the reset.
        EXPECT_EQ(link->getRemotePort(), peer.port());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

namespace
{
// A link whose set-up after the connect fails, as when the peer cannot be queried.
class UnqueryableConnection : public Connection
{
public:
    using Connection::Connection;

protected:
    // Returning false reports that set-up failed after the socket had already connected.
    bool onConnected() override { return false; }
};
} // namespace

TEST_F(ConnectionPeerTest, ALinkThatCannotBeSetUpIsReportedAsAFailedConnect)
{
    PeerServer peer("game", script("\"on_accept\": []"));
    // Built directly rather than through makeLink, so the fixture's callbacks are attached by
    // hand.
    ConnectionPtr link(new UnqueryableConnection(pool));
    link->setConnectCallback(
        [this](const ConnectionPtr&, const boost::system::error_code& error) { connectResults.push_back(error); });
    link->setClosedCallback([this](const ConnectionPtr&) { ++closedNotices; });
    // Queued before the connect; the peer must never receive it, since the set-up fails.
    link->send(buildDeleteTank(1));
    ASSERT_TRUE(link->connect("127.0.0.1", static_cast<uint16_t>(peer.port())));
    ASSERT_TRUE(pollUntil([&] { return connected(); }));
    EXPECT_TRUE(connectResults[0]) << "the owner hears of a failed connect";
    EXPECT_FALSE(link->isOpen());
    EXPECT_FALSE(link->isConnecting());
    EXPECT_TRUE(peer.waitForClosed(0));
    EXPECT_TRUE(peer.packets().empty());
    // A link that never opened gives only the failed-connect notice, never a closed one.
    EXPECT_EQ(closedNotices, 0);
}

TEST_F(ConnectionPeerTest, AConnectNobodyAnswersReportsItsError)
{
    uint16_t unusedPort;
    {
        // Binding to port 0 gets a free port from the system; closing the acceptor at the end of
        // the scope leaves nothing listening there.
        boost::asio::io_service service;
        boost::asio::ip::tcp::acceptor probe(service, {boost::asio::ip::make_address("127.0.0.1"), 0});
        unusedPort = probe.local_endpoint().port();
    }
    ConnectionPtr link = makeLink();
    ASSERT_TRUE(link->connect("127.0.0.1", unusedPort));
    EXPECT_FALSE(link->connect("127.0.0.1", unusedPort)) << "a link is used once";
    ASSERT_TRUE(pollUntil([&] { return connected(); }));
    // The refusal arrives through the connect callback, not as a closed notice.
    EXPECT_EQ(connectResults[0], boost::asio::error::connection_refused);
    EXPECT_FALSE(link->isOpen());
    // The requested port is still reported after the failed connect.
    EXPECT_EQ(link->getRemotePort(), unusedPort);
    EXPECT_EQ(closedNotices, 0);
}
