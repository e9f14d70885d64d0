// The byte stream of a link, as any server could send it: a real Connection connected
// over loopback to a socket of this harness, which writes the input into its end. The
// link must cut out exactly the packets a reference framing finds (each one whole, in a
// record of its own length), refuse a header above 2048 by closing, echo every ping of 4 bytes or
// more byte for byte and nothing else, and end once the stream ends. Whatever the bytes,
// it never crashes, reads outside a packet, or hangs.
#include "core/Logger.h"
#include "network/Connection.h"
#include "network/IOServicePool.h"
#include "network/NetworkController.h"
#include "network/Packet.h"
#include "network/PacketTypes.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using boost::asio::ip::tcp;

// Anything that should take a few milliseconds; well beyond it means a hang or a spin.
constexpr std::chrono::seconds kPatience(5);

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_framing: %s\n", what);
    std::abort();
}

struct ReferenceFraming
{
    std::vector<std::vector<uint8_t>> packets; // each as it arrived: max(size, 4) bytes
    bool refused = false; // a header above 2048 ends the stream
    std::vector<uint8_t> echo; // what the client must write back
};

// Written from the framing rule, not from the link's code: a packet ends where its size
// says; a size of 4 or less is a header alone.
ReferenceFraming frame(const uint8_t* data, size_t size)
{
    ReferenceFraming result;
    size_t at = 0;
    while (size - at >= kPacketHeaderSize)
    {
        PacketHeader header;
        std::memcpy(&header, data + at, sizeof(header));
        if (header.size > kMaxPacketSize)
        {
            result.refused = true;
            break;
        }
        const size_t length = header.size > kPacketHeaderSize ? header.size : kPacketHeaderSize;
        if (size - at < length)
            break;
        result.packets.emplace_back(data + at, data + at + length);
        if (header.type == PACKET_PING && header.size >= kPacketHeaderSize)
            result.echo.insert(result.echo.end(), data + at, data + at + header.size);
        at += length;
    }
    return result;
}

// What the link's callbacks reported, on the harness thread (it polls the main service).
struct Outcome
{
    bool connected = false;
    bool failed = false;
    bool closed = false;
    std::vector<std::unique_ptr<Packet>> delivered;
};

struct Harness
{
    Harness() : pool(1), acceptor(peerService, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0))
    {
        std::signal(SIGPIPE, SIG_IGN);
        // A refused header is logged at every run; the log goes nowhere here.
        Logger::getInstance().setOutput(std::fopen("/dev/null", "w"));
        acceptor.non_blocking(true);
        pool.run();
    }

    bool pollUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pool.getMainIOService().poll();
            std::this_thread::yield();
        }
        return true;
    }

    IOServicePool pool;
    boost::asio::io_service peerService;
    tcp::acceptor acceptor;
};

Harness& harness()
{
    static Harness* instance = new Harness; // lives until exit: its threads never stop
    return *instance;
}

ConnectionPtr makeLink(Outcome& outcome)
{
    ConnectionPtr link(new Connection(harness().pool));
    link->setConnectCallback([&outcome](const ConnectionPtr& connected, const boost::system::error_code& error) {
        outcome.connected = !error;
        outcome.failed = static_cast<bool>(error);
        if (!error)
            connected->startReadHeader();
    });
    link->setRawReceiveCallback(&NetworkController::echoPing);
    link->setPacketCallback([&outcome](const ConnectionPtr&, std::unique_ptr<Packet> packet) {
        outcome.delivered.push_back(std::move(packet));
    });
    link->setClosedCallback([&outcome](const ConnectionPtr&) { outcome.closed = true; });
    return link;
}

// The peer end: connected to a new link whose reading has started.
bool accept(tcp::socket& peer, const ConnectionPtr& link, Outcome& outcome)
{
    Harness& h = harness();
    if (!link->connect("127.0.0.1", h.acceptor.local_endpoint().port()))
        return false;
    bool accepted = false;
    bool ready = h.pollUntil([&] {
        boost::system::error_code error;
        if (!accepted)
            accepted = !h.acceptor.accept(peer, error);
        return (accepted && outcome.connected) || outcome.failed;
    });
    return ready && accepted && outcome.connected;
}

// Reads what the client wrote, until `count` bytes or, with count 0, the end of the stream.
std::vector<uint8_t> readFromClient(tcp::socket& peer, size_t count)
{
    std::vector<uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    pollfd wait{peer.native_handle(), POLLIN, 0};
    while (count == 0 || bytes.size() < count)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            fail("the client never wrote what it should, or never ended the stream");
        uint8_t chunk[4096];
        boost::system::error_code error;
        const size_t got = peer.read_some(boost::asio::buffer(chunk), error);
        if (error)
            break; // the end of the stream, or a reset after the client closed
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

void checkDelivered(const ReferenceFraming& expected, const Outcome& outcome)
{
    if (outcome.delivered.size() != expected.packets.size())
        fail("the link delivered a different number of packets");
    for (size_t i = 0; i < expected.packets.size(); ++i)
    {
        const std::vector<uint8_t>& bytes = expected.packets[i];
        const uint8_t* record = reinterpret_cast<const uint8_t*>(outcome.delivered[i].get());
        // A record holds only its packet's bytes: the sanitizer flags a read past them.
        if (std::memcmp(record, bytes.data(), bytes.size()) != 0)
            fail("a delivered packet differs from the bytes that arrived");
    }
}

bool isPrefixOf(const std::vector<uint8_t>& part, const std::vector<uint8_t>& whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Harness& h = harness();
    const ReferenceFraming expected = frame(data, size);
    Outcome outcome;
    ConnectionPtr link = makeLink(outcome);
    tcp::socket peer(h.peerService);
    if (!accept(peer, link, outcome))
        fail("no loopback link");
    boost::system::error_code error;
    boost::asio::write(peer, boost::asio::buffer(data, size), error);

    if (expected.refused)
    {
        // The link closes at the refused header; echoes still queued may go with it.
        if (!h.pollUntil([&] { return outcome.closed; }))
            fail("a header above 2048 did not close the link");
        checkDelivered(expected, outcome);
        if (!isPrefixOf(readFromClient(peer, 0), expected.echo))
            fail("the client wrote bytes that are no echo of a ping");
    }
    else
    {
        if (!h.pollUntil([&] { return outcome.delivered.size() >= expected.packets.size(); }))
            fail("the link did not deliver every whole packet");
        if (!expected.echo.empty() && readFromClient(peer, expected.echo.size()) != expected.echo)
            fail("the echoes differ from the pings that arrived");
        // The end of the stream: the link closes, and nothing more was written before.
        peer.shutdown(tcp::socket::shutdown_send, error);
        if (!h.pollUntil([&] { return outcome.closed; }))
            fail("the end of the stream did not close the link");
        checkDelivered(expected, outcome);
        if (!readFromClient(peer, 0).empty())
            fail("the client wrote more than the echoes of the pings");
    }
    if (link->getCloseReason() != Connection::kClosedOnError)
        fail("the link closed for another reason than its stream");
    return 0;
}
