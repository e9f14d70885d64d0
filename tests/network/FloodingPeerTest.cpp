// Peers that flood a link: with small packets while the main thread is busy (a map load),
// or with pings while they never read the echoes. The link closes as an error once what
// waits passes its bound, and the process's memory stays within a few times that bound.
// Alone in its executable, so that the process's peak memory is this test's own.
#include "LinkFixture.h"

#include "network/NetworkController.h"
#include "network/PacketTypes.h"
#include "support/LogCapture.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <sys/resource.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
using boost::asio::ip::tcp;

long peakMemoryKiB()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A peer on 127.0.0.1 that writes one packet over and over, up to a number of bytes, and
// holds the link open (reading nothing, with a small receive buffer) until it ends.
class FloodingPeer
{
public:
    FloodingPeer(uint16_t size, uint16_t type, size_t totalBytes)
        : acceptor(service, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
          thread([this, size, type, totalBytes] { flood(size, type, totalBytes); })
    {
    }
    ~FloodingPeer()
    {
        done = true;
        thread.join();
    }
    uint16_t port() const { return acceptor.local_endpoint().port(); }
    bool finished() const { return floodOver; }

private:
    void flood(uint16_t size, uint16_t type, size_t totalBytes)
    {
        acceptor.set_option(tcp::socket::receive_buffer_size(4096));
        tcp::socket peer(service);
        acceptor.accept(peer);
        std::vector<uint8_t> chunk(64 * 1024 / size * size);
        for (size_t at = 0; at < chunk.size(); at += size)
        {
            std::memcpy(&chunk[at], &size, 2);
            std::memcpy(&chunk[at + 2], &type, 2);
        }
        boost::system::error_code error;
        for (size_t sent = 0; sent < totalBytes && !error && !done; sent += chunk.size())
            boost::asio::write(peer, boost::asio::buffer(chunk), error);
        floodOver = true;
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    boost::asio::io_context service;
    tcp::acceptor acceptor;
    std::atomic<bool> done{false};
    std::atomic<bool> floodOver{false};
    std::thread thread;
};

constexpr int kFloodTimeoutMs = 60000;
// Either queue holds at most 4 MiB, the other side of the link a few more: well below this.
constexpr long kMemoryGrowthBoundKiB = 48 * 1024;

class FloodingPeerTest : public LinkFixture
{
protected:
    // Waits until the link closed or the peer wrote all and the link had time to take it.
    void waitForTheFlood(const ConnectionPtr& link, const FloodingPeer& peer, bool pollMain)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFloodTimeoutMs);
        auto lastGrowth = deadline;
        while (link->getCloseReason() == Connection::kNotClosed && std::chrono::steady_clock::now() < deadline)
        {
            if (pollMain)
                pool.getMainIOService().poll();
            if (peer.finished() && lastGrowth == deadline)
                lastGrowth = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            if (std::chrono::steady_clock::now() > lastGrowth)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};
} // namespace

TEST_F(FloodingPeerTest, ClosesALinkWhoseUnhandledPacketsPassTheBoundAndKeepsMemoryBounded)
{
    const struct
    {
        const char* name;
        uint16_t size;
        uint16_t type;
        size_t totalBytes;
        bool mainThreadBusy; // the main thread takes no packet (a map load)
        const char* logLine;
    } cases[] = {
        // 4-byte packets: each one cost a whole 2048-byte record while it waited.
        {"small packets during a map load", 4, 1, 1024 * 1024, true, "bytes waiting to be handled"},
        // Every ping is echoed; the peer reads none of the echoes.
        {"pings whose echoes are never read", 16, PACKET_PING, 8 * 1024 * 1024, false, "bytes waiting to be sent"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const long peakBefore = peakMemoryKiB();
        LogCapture log;
        FloodingPeer peer(c.size, c.type, c.totalBytes);
        ConnectionPtr link = makeLink();
        link->setRawReceiveCallback(&NetworkController::echoPing);
        link->setPacketCallback([](const ConnectionPtr&, std::unique_ptr<Packet>) {});
        ASSERT_TRUE(link->connect("127.0.0.1", peer.port()));
        ASSERT_TRUE(pollUntil([&] { return connected(); }));
        waitForTheFlood(link, peer, !c.mainThreadBusy);

        EXPECT_EQ(link->getCloseReason(), Connection::kClosedOnError);
        EXPECT_TRUE(log.contains(c.logLine)) << log.text();
        EXPECT_LT(peakMemoryKiB() - peakBefore, kMemoryGrowthBoundKiB);
        link->close(false, Connection::kClosedByClient);
    }
}
