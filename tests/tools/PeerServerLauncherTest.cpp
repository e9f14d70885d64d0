/*
 * Exercises the PeerServer helper, which runs a peer in a role ("game" or "auth") with an optional
 * JSON script, by talking to it through a raw blocking loopback socket. RawClient sends and reads
 * bytes directly. packet() builds frames whose first four bytes hold the size and type as
 * little-endian 16-bit values. The checks cover several behaviours: the peer records each received
 * frame with its connection index, echoes as scripted, and greets in the auth role. It also drops
 * a link on an oversized header and reports a script that cannot start as a non-fatal failure.
 */
#include "support/PeerServer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace
{
// A blocking loopback client; every read gives up after 5 s so a silent server fails
// the test instead of hanging it.
class RawClient
{
public:
    explicit RawClient(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // With SO_RCVTIMEO at 5 s, recv returns an error instead of blocking, and receive() treats
        // that as the end.
        timeval patience = {5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect only leaves connected false; the socket stays open until the destructor
        // closes it.
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { closeNow(); }

    void closeNow()
    {
        if (fd >= 0)
            ::close(fd);
        // Resetting to -1 lets closeNow run again, as the destructor does after an explicit call,
        // without closing the descriptor twice.
        fd = -1;
    }

    bool send(const std::vector<uint8_t>& bytes) const
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE; a
        // short write also counts as failure.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Exactly count bytes, or fewer when the link ended or the wait ran out.
    std::vector<uint8_t> receive(size_t count) const
    {
        std::vector<uint8_t> bytes(count);
        size_t got = 0;
        while (got < count)
        {
            const ssize_t n = ::recv(fd, bytes.data() + got, count - got, 0);
            // 0 means end of stream, and a negative value means an error or the 5 s timeout;
            // either stops the loop with what has arrived so far.
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        // Shrunk to what actually arrived, so an empty result means the link closed or went
        // silent.
        bytes.resize(got);
        return bytes;
    }

    bool connected = false;

private:
    int fd = -1;
};

std::vector<uint8_t> packet(uint16_t size, uint16_t type, uint8_t fill)
{
    std::vector<uint8_t> bytes(size, fill);
    // Size goes in bytes 0-1 and type in bytes 2-3, low byte first. For example, size 8 and type
    // 18 give 08 00 12 00 followed by four fill bytes.
    bytes[0] = static_cast<uint8_t>(size & 0xFF);
    bytes[1] = static_cast<uint8_t>(size >> 8);
    bytes[2] = static_cast<uint8_t>(type & 0xFF);
    bytes[3] = static_cast<uint8_t>(type >> 8);
    return bytes;
}
} // namespace

TEST(PeerServerLauncher, RecordsWhatItReceivesAndEchoesAsScripted)
{
    // Packets of type 1001 are scripted to be echoed; type 18 has no entry in on_packet.
    PeerServer peer("game", R"({"auto": false, "on_packet": {"1001": [{"echo": true}]}})");
    ASSERT_TRUE(peer.running());
    ASSERT_GT(peer.port(), 0);
    RawClient client(peer.port());
    ASSERT_TRUE(client.connected);
    ASSERT_TRUE(peer.waitForAccepted(1));

    const std::vector<uint8_t> mapLoaded = packet(8, 18, 0x2A);
    const std::vector<uint8_t> ping = packet(16, 1001, 0x07);
    ASSERT_TRUE(client.send(mapLoaded));
    ASSERT_TRUE(client.send(ping));
    // Reading exactly the ping's 16 bytes shows the echo, and nothing was sent back for the
    // type-18 packet before it.
    EXPECT_EQ(client.receive(ping.size()), ping);

    // Waits until two packets are recorded, kept in arrival order, both from connection 0, the
    // first one accepted.
    const std::vector<RecordedPacket> seen = peer.waitForPackets(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].connection, 0);
    EXPECT_EQ(seen[0].size, 8);
    EXPECT_EQ(seen[0].type, 18);
    EXPECT_EQ(seen[0].bytes, mapLoaded);
    EXPECT_EQ(seen[1].type, 1001);
    EXPECT_EQ(seen[1].bytes, ping);

    client.closeNow();
    EXPECT_TRUE(peer.waitForClosed(0));
    EXPECT_EQ(peer.acceptedConnections(), 1);
}

TEST(PeerServerLauncher, AuthRoleGreetsEveryConnection)
{
    PeerServer peer("auth");
    RawClient first(peer.port());
    RawClient second(peer.port());
    const std::vector<uint8_t> greeting = {4, 0, 1, 0};
    EXPECT_EQ(first.receive(4), greeting);
    EXPECT_EQ(second.receive(4), greeting);
    EXPECT_TRUE(peer.waitForAccepted(2));
    EXPECT_FALSE(peer.waitForClosed(1, 0));
}

TEST(PeerServerLauncher, OversizedHeaderIsRecordedAndEndsTheLink)
{
    PeerServer peer("game", R"({"auto": false})");
    RawClient client(peer.port());
    EXPECT_FALSE(peer.sawBadHeader());
    ASSERT_TRUE(client.send({0x01, 0x08, 0x05, 0x00})); // 2049 bytes announced
    EXPECT_TRUE(peer.sawBadHeader(5000));
    // An empty receive(1) means the peer closed the socket (or the 5 s wait ran out).
    EXPECT_TRUE(client.receive(1).empty()); // end of stream
    // The rejected frame is not stored as a packet.
    EXPECT_TRUE(peer.packets().empty());
}

TEST(PeerServerLauncher, ScriptThatCannotStartFailsTheTestClearly)
{
    // The helper must report its own failure through a non-fatal expectation whose message
    // contains the quoted text.
    EXPECT_NONFATAL_FAILURE(
        {
            PeerServer broken("auth", R"({"on_accept": [{"send": 4242}]})");
            EXPECT_FALSE(broken.running());
        },
        "no \"PORT n\" line");
}
