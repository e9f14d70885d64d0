// Loopback round trips of 76-byte messages (the tank-state size): through a Connection
// (send queue, framing, network thread, post to the main service, poll) and, side by side,
// through a plain Boost.Asio client of the same sizes. Both talk to the same plain echo
// server. Counters: packets per second, median round-trip latency, and heap allocations
// per packet (the Connection is allowed the one 2048-byte record per received packet).

#include "AllocationCount.h"

#include "network/Connection.h"
#include "network/IOServicePool.h"
#include "network/PacketBuilders.h"

#include <benchmark/benchmark.h>
#include <boost/asio.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Both clients count or read replies in units of this size, so the build stops if the tank-state
// message is no longer 76 bytes.
constexpr size_t kMessageSize = sizeof(TankStateMessage);
static_assert(kMessageSize == 76, "the benchmark message is a tank state");
// The plain burst reads all 64 echoes in one call: 64 x 76 = 4,864 bytes.
constexpr int kBurst = 64;

// Echoes every byte back on its own thread, for one client at a time.
class EchoServer
{
public:
    // Port 0 lets the system pick a free port, and port() reads it back. The accept is queued
    // before the thread starts, so run() has work and does not return at once.
    EchoServer() : acceptor(service, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)), socket(service)
    {
        acceptor.async_accept(socket, [this](const boost::system::error_code& error) { onAccept(error); });
        thread = std::thread([this] { service.run(); });
    }
    ~EchoServer()
    {
        // stop() makes run() return even while a read is pending. The join has to finish before
        // the members are destroyed, because the handlers use this object.
        service.stop();
        thread.join();
    }
    uint16_t port() const { return acceptor.local_endpoint().port(); }

private:
    // No further accept is queued, so only the first client is served.
    void onAccept(const boost::system::error_code& error)
    {
        if (error)
            return;
        socket.set_option(tcp::no_delay(true));
        read();
    }
    void read()
    {
        // Reads whatever has arrived, up to 64 KiB, and writes it back with a blocking write on
        // the service thread before queuing the next read. Any error, including the client
        // closing, ends the chain.
        socket.async_read_some(boost::asio::buffer(buffer),
                               [this](const boost::system::error_code& error, size_t bytes) {
                                   if (error)
                                       return;
                                   boost::asio::write(socket, boost::asio::buffer(buffer, bytes));
                                   read();
                               });
    }

    // Must be declared before the acceptor and the socket, which are built from it in the
    // initialiser list.
    boost::asio::io_service service;
    tcp::acceptor acceptor;
    tcp::socket socket;
    char buffer[65536];
    std::thread thread;
};

void report(benchmark::State& state, std::vector<double>& latenciesUs, uint64_t packets, uint64_t allocations)
{
    state.SetItemsProcessed(static_cast<int64_t>(packets));
    if (!latenciesUs.empty())
    {
        // nth_element only partly orders the samples to find the middle one; with an even count it
        // takes the upper middle, e.g. index 2 of 4.
        std::nth_element(latenciesUs.begin(), latenciesUs.begin() + latenciesUs.size() / 2, latenciesUs.end());
        state.counters["median_us"] = latenciesUs[latenciesUs.size() / 2];
    }
    // When there are no packets this reports 0 rather than dividing by zero.
    state.counters["allocs_per_packet"] = packets ? static_cast<double>(allocations) / packets : 0.0;
}

// ---------------------------------------------------------------------------------------
// Through Connection

struct ConnectionClient
{
    ConnectionClient(uint16_t port) : pool(1)
    {
        pool.run();
        link.reset(new Connection(pool));
        link->setConnectCallback([](const ConnectionPtr& connected, const boost::system::error_code& error) {
            if (!error)
                connected->startReadHeader();
        });
        link->setPacketCallback([this](const ConnectionPtr&, std::unique_ptr<Packet>) { ++received; });
        link->connect("127.0.0.1", port);
        // Polls the main service on this thread until the connect has finished, so sending starts
        // only on a usable link.
        while (!link->isOpen() || link->isConnecting())
            pool.getMainIOService().poll();
        pool.getMainIOService().poll(); // the connect callback starts reading
    }
    ~ConnectionClient()
    {
        // The link is closed and released while the pool it was built from still exists. The
        // pool's services are stopped and its threads joined only after that.
        link->close(false, Connection::kClosedByClient);
        link.reset();
        pool.stopMain();
        pool.stop();
        pool.join();
    }
    // count is the running total since construction, not a count for this call.
    void waitFor(uint64_t count)
    {
        while (received < count)
            pool.getMainIOService().poll();
    }

    IOServicePool pool;
    ConnectionPtr link;
    uint64_t received = 0;
};

void BM_ConnectionRoundTrip(benchmark::State& state)
{
    EchoServer server;
    ConnectionClient client(server.port());
    TankStateMessage message = buildTankState(TankStateReport());
    std::vector<double> latencies;
    // 1 << 20 is 1,048,576 samples. Once the vector is full nothing more is kept, so it never
    // grows inside the timed loop and adds nothing to the allocation count.
    latencies.reserve(1 << 20);
    uint64_t packets = 0;
    uint64_t allocationsBefore = heapAllocationCount();
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        client.link->send(message);
        // The latency runs from before the send until the echoed packet's callback has run on this
        // thread.
        client.waitFor(++packets);
        if (latencies.size() < latencies.capacity())
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    uint64_t allocations = heapAllocationCount() - allocationsBefore;
    report(state, latencies, packets, allocations);
}

void BM_ConnectionBurst(benchmark::State& state)
{
    EchoServer server;
    ConnectionClient client(server.port());
    TankStateMessage message = buildTankState(TankStateReport());
    uint64_t packets = 0;
    std::vector<double> none;
    uint64_t allocationsBefore = heapAllocationCount();
    for (auto _ : state)
    {
        // All 64 messages go to the link before waiting, so sends and echoes overlap.
        for (int i = 0; i < kBurst; ++i)
            client.link->send(message);
        packets += kBurst;
        client.waitFor(packets);
    }
    report(state, none, packets, heapAllocationCount() - allocationsBefore);
}

// ---------------------------------------------------------------------------------------
// Plain Boost.Asio: the same messages written and read directly on the calling thread.

struct PlainClient
{
    PlainClient(uint16_t port) : socket(service)
    {
        socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
        socket.set_option(tcp::no_delay(true));
    }
    boost::asio::io_service service;
    tcp::socket socket;
};

void BM_PlainAsioRoundTrip(benchmark::State& state)
{
    EchoServer server;
    PlainClient client(server.port());
    TankStateMessage message = buildTankState(TankStateReport());
    char reply[kMessageSize];
    std::vector<double> latencies;
    latencies.reserve(1 << 20);
    uint64_t packets = 0;
    uint64_t allocationsBefore = heapAllocationCount();
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        boost::asio::write(client.socket, boost::asio::buffer(&message, sizeof(message)));
        // Blocks until all 76 bytes are back, even if the server echoes them in pieces.
        boost::asio::read(client.socket, boost::asio::buffer(reply));
        ++packets;
        if (latencies.size() < latencies.capacity())
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    report(state, latencies, packets, heapAllocationCount() - allocationsBefore);
}

void BM_PlainAsioBurst(benchmark::State& state)
{
    EchoServer server;
    PlainClient client(server.port());
    TankStateMessage message = buildTankState(TankStateReport());
    static char replies[kBurst * kMessageSize];
    uint64_t packets = 0;
    std::vector<double> none;
    uint64_t allocationsBefore = heapAllocationCount();
    for (auto _ : state)
    {
        for (int i = 0; i < kBurst; ++i)
            boost::asio::write(client.socket, boost::asio::buffer(&message, sizeof(message)));
        boost::asio::read(client.socket, boost::asio::buffer(replies));
        packets += kBurst;
    }
    report(state, none, packets, heapAllocationCount() - allocationsBefore);
}
} // namespace

// Timed in real time, because most of the work runs on the echo server's thread and the network
// thread, which the caller's CPU time would not count.
BENCHMARK(BM_ConnectionRoundTrip)->UseRealTime();
BENCHMARK(BM_PlainAsioRoundTrip)->UseRealTime();
BENCHMARK(BM_ConnectionBurst)->UseRealTime();
BENCHMARK(BM_PlainAsioBurst)->UseRealTime();

BENCHMARK_MAIN();
