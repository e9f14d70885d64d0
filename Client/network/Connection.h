#pragma once

#include "network/HandlerSlot.h"
#include "network/LinkCallbacks.h"
#include "network/Packet.h"
#include "network/PacketFramer.h"
#include "network/PacketInbox.h"
#include "network/SendQueue.h"
#include "network/WriteBatch.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

class IOServicePool;
class Player;

// One TCP link to the authentication server, a game server, or a game server asked only
// for its status. It resolves and connects asynchronously, reads the stream as framed
// packets (u16 size, u16 type, body; at most 2048 bytes) on the network thread that owns
// its socket, and writes queued packets one at a time, in the order they were sent. What
// waits to be handled and what waits to be sent are bounded (PacketInbox, SendQueue): a
// link past either bound is closed as an error, as one with an oversized header is.
//
// Threads: construction, connect and every callback but the raw-receive one run on the
// main thread (the callbacks through the main service's per-frame poll); reads, writes and
// the raw-receive callback run on the socket's pool thread; send and close may be called
// from any thread. Always held through a shared pointer: every pending operation keeps
// the link alive. A link is never reused for a second connect. What it tells its owner is
// set through its LinkCallbacks.
class Connection : public boost::enable_shared_from_this<Connection>, public LinkCallbacks
{
public:
    // Close reasons.
    static constexpr int32_t kNotClosed = 0;
    static constexpr int32_t kClosedByClient = 1;
    static constexpr int32_t kClosedOnError = 2;

    explicit Connection(IOServicePool& pool);
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Start resolving and connecting; false when the link is open or was used before.
    bool connect(const std::string& host, uint16_t port);
    bool connect(const std::string& host, const std::string& service);

    // Queues a copy of the packet (its size field says how long it is, at most 2048) and
    // writes it when the link is connected. Dropped once the link is closed or failed, and
    // (with a level-0 line) when its size field is below the 4-byte header. A full send
    // queue closes the link as an error: its peer has not read for a long while.
    void send(const Packet* packet);
    template <typename Message>
    void send(const Message& message)
    {
        static_assert(!std::is_pointer<Message>::value, "pass the message itself, not its address");
        static_assert(std::is_trivially_copyable<Message>::value && sizeof(Message) >= kPacketHeaderSize,
                      "a message is a plain structure that starts with its header");
        sendBytes(&message, sizeof(Message));
    }
    // The packet's bytes, of which `available` may be read: the record is made of them
    // alone. A size field asking for more than that is refused like a short one. Virtual so
    // that a harness can keep what would have been written.
    virtual void sendBytes(const void* packet, size_t available);

    // Closes the link with a reason (1 by the client). With closeAfterSend, the queued
    // packets are written first. A link whose connect succeeded posts its closed notice
    // once, whatever the calls, after its connect notice; a link closed before its connect
    // completed hears only of a failed (aborted) connect.
    void close(bool closeAfterSend, int32_t reason);
    // Starts reading packets; the owner calls it from its connect callback.
    void startReadHeader();

    bool isOpen() const;
    // The peer's address and port while the socket is open and connected, else the host
    // text and port given to connect. Never throws.
    std::string getRemoteAddress() const;
    uint16_t getRemotePort() const;

    int32_t getCloseReason() const;
    boost::system::error_code getError() const;
    bool isConnecting() const;
    // Milliseconds of the steady clock when the connect completed or the last body arrived.
    uint32_t getLastReceiveTime() const { return lastReceiveTime.load(); }

    // -1 for a main link, else the id of the server-list row this status query serves.
    int32_t getEntryId() const { return entryId; }
    void setEntryId(int32_t id) { entryId = id; }
    Player* getPlayer() const { return player; }
    void setPlayer(Player* localPlayer) { player = localPlayer; }

protected:
    // Once connected: socket options, the peer's address. False when the socket was
    // closed meanwhile or the peer cannot be queried (the connect then counts as failed).
    virtual bool onConnected();

private:
    using Mutex = boost::recursive_mutex;
    using Lock = boost::lock_guard<Mutex>;

    void resolveHandler(const boost::system::error_code& error,
                        const boost::asio::ip::tcp::resolver::results_type& results);
    void connectNext();
    void connectHandler(boost::system::error_code error);
    void failConnect(const boost::system::error_code& error, bool postCallback);
    bool open();

    void readSome();
    void continueReading();
    void readHandler(const boost::system::error_code& error, size_t bytes);
    bool frameReceivedBytes();
    bool refuseHeader(const PacketHeader& announced);
    bool dispatch(std::unique_ptr<Packet> packet);

    void startWrite();
    void writeSome();
    void writeHandler(const boost::system::error_code& error);

    void handleError(int32_t reason, const boost::system::error_code& error, const char* handlerName);
    void closeOverBound(const char* waiting, size_t boundBytes);
    void closeSocket();
    void postClosedNotice();

    IOServicePool& pool;
    boost::asio::ip::tcp::resolver resolver;
    boost::asio::ip::tcp::socket socket;
    mutable Mutex mutex;
    std::string host;
    uint16_t port;
    SendQueue sendQueue;
    std::atomic<uint32_t> lastReceiveTime;
    int32_t entryId;
    Player* player;
    bool connecting;
    bool connectFailed;
    bool closeAfterSend;
    bool opened; // the connect succeeded: the end of the link is told by a closed notice
    int32_t pendingReason;
    std::atomic<int32_t> closeReason; // written under the mutex; the reader peeks without it
    boost::system::error_code error;

    boost::asio::ip::tcp::resolver::results_type endpoints;
    boost::asio::ip::tcp::resolver::results_type::const_iterator nextEndpoint;

    // Receiving: only the socket's thread touches the framer once reading has started.
    bool reading;
    PacketFramer framer;

    // Sending: while the batch is writing, one write of whole records at the front of the
    // queue is in flight.
    WriteBatch batch;

    // Packets waiting for the main thread.
    PacketInbox inbox;

    HandlerSlot readSlot;
    HandlerSlot writeSlot;
    HandlerSlot deliverySlot;
};
