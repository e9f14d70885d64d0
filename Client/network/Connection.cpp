#include "network/Connection.h"

#include "core/Logger.h"
#include "network/IOServicePool.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <cstring>

namespace
{
using boost::asio::ip::tcp;

uint32_t nowMilliseconds()
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Socket buffers start at 8 MiB and halve while the system refuses, 8 tries at most.
constexpr int kLargestSocketBuffer = 8 * 1024 * 1024;
constexpr int kSocketBufferTries = 8;

template <typename Option>
void setLargestBufferSize(tcp::socket& socket)
{
    int size = kLargestSocketBuffer;
    for (int attempt = 0; attempt < kSocketBufferTries; ++attempt, size /= 2)
    {
        boost::system::error_code refused;
        socket.set_option(Option(size), refused);
        if (!refused)
            return;
    }
}
} // namespace

Connection::Connection(IOServicePool& pool)
    : pool(pool), resolver(pool.getMainIOService()), socket(pool.getIOService()), port(0), lastReceiveTime(0),
      entryId(-1), player(nullptr), connecting(false), connectFailed(false), closeAfterSend(false), opened(false),
      pendingReason(0), closeReason(kNotClosed), reading(false)
{
}

Connection::~Connection()
{
    // No notice from here: nobody holds the link any more.
    Lock lock(mutex);
    if (closeReason == kNotClosed)
        closeReason = kClosedByClient;
    closeSocket();
    resolver.cancel();
}

bool Connection::connect(const std::string& hostText, uint16_t portNumber)
{
    {
        Lock lock(mutex);
        if (socket.is_open())
            return false;
        port = portNumber;
    }
    return connect(hostText, std::to_string(portNumber));
}

bool Connection::connect(const std::string& hostText, const std::string& service)
{
    Lock lock(mutex);
    if (socket.is_open() || connecting || connectFailed || closeReason != kNotClosed)
        return false;
    connecting = true;
    host = hostText;
    ConnectionPtr self = shared_from_this();
    resolver.async_resolve(hostText, service, tcp::resolver::address_configured,
                           [self](const boost::system::error_code& error, const tcp::resolver::results_type& results) {
                               self->resolveHandler(error, results);
                           });
    return true;
}

void Connection::resolveHandler(const boost::system::error_code& lookupError,
                                const tcp::resolver::results_type& results)
{
    boost::system::error_code outcome = lookupError;
    {
        Lock lock(mutex);
        error = lookupError;
        if (!outcome && closeReason != kNotClosed)
            outcome = boost::asio::error::operation_aborted;
        if (!outcome && results.empty())
            outcome = boost::asio::error::host_not_found;
        if (!outcome)
        {
            endpoints = results;
            nextEndpoint = endpoints.begin();
            connectNext();
            return;
        }
    }
    // The look-up completes on the main thread already: no post needed.
    failConnect(outcome, false);
}

// Tries the resolved endpoints in order, one at a time, with every socket call under the
// mutex so that a close from another thread never races a connect step.
void Connection::connectNext()
{
    tcp::endpoint endpoint = *nextEndpoint;
    ++nextEndpoint;
    boost::system::error_code result;
    closeSocket();
    socket.open(endpoint.protocol(), result);
    ConnectionPtr self = shared_from_this();
    if (result)
    {
        boost::asio::post(socket.get_executor(), [self, result] { self->connectHandler(result); });
        return;
    }
    socket.async_connect(endpoint, [self](const boost::system::error_code& outcome) { self->connectHandler(outcome); });
}

void Connection::connectHandler(boost::system::error_code outcome)
{
    {
        Lock lock(mutex);
        error = outcome;
        if (!outcome && closeReason != kNotClosed)
            outcome = boost::asio::error::operation_aborted;
        if (outcome && outcome != boost::asio::error::operation_aborted && closeReason == kNotClosed &&
            nextEndpoint != endpoints.end())
        {
            connectNext();
            return;
        }
        if (!outcome)
        {
            lastReceiveTime = nowMilliseconds();
            connecting = false;
        }
    }
    if (outcome)
    {
        failConnect(outcome, true);
        return;
    }
    // A link that connected but cannot be set up must still end its owner's "connecting"
    // state: it is reported as a failed connect.
    if (!onConnected())
    {
        boost::system::error_code reason = getError();
        failConnect(reason ? reason : boost::asio::error::not_connected, true);
        return;
    }
    if (!open())
    {
        failConnect(boost::asio::error::operation_aborted, true);
        return;
    }
    if (!hasConnectCallback())
        startReadHeader();
}

// The link counts as open from here: a close from now on posts its closed notice, and
// always behind the connect notice, because both are posted under the mutex. False when
// a close came first (the connect then ends as aborted, with no closed notice).
bool Connection::open()
{
    Lock lock(mutex);
    if (closeReason != kNotClosed)
        return false;
    opened = true;
    postConnect(pool.getMainIOService(), shared_from_this(), boost::system::error_code());
    return true;
}

void Connection::failConnect(const boost::system::error_code& outcome, bool postCallback)
{
    {
        Lock lock(mutex);
        error = outcome;
        closeSocket();
        connecting = false;
        connectFailed = true;
        sendQueue.clear();
    }
    if (!hasConnectCallback())
        return;
    if (postCallback)
        postConnect(pool.getMainIOService(), shared_from_this(), outcome);
    else
        tellConnect(shared_from_this(), outcome);
}

bool Connection::onConnected()
{
    Lock lock(mutex);
    if (!socket.is_open())
        return false;
    try
    {
        socket.set_option(tcp::no_delay(true), error);
        setLargestBufferSize<boost::asio::socket_base::send_buffer_size>(socket);
        setLargestBufferSize<boost::asio::socket_base::receive_buffer_size>(socket);
        boost::system::error_code queryError;
        tcp::endpoint peer = socket.remote_endpoint(queryError);
        if (queryError)
        {
            error = queryError;
            return false;
        }
        host = peer.address().to_string();
        port = peer.port();
        startWrite();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool Connection::isOpen() const
{
    Lock lock(mutex);
    return socket.is_open();
}

std::string Connection::getRemoteAddress() const
{
    Lock lock(mutex);
    if (socket.is_open())
    {
        boost::system::error_code queryError;
        tcp::endpoint peer = socket.remote_endpoint(queryError);
        if (!queryError)
            return peer.address().to_string();
    }
    return host;
}

uint16_t Connection::getRemotePort() const
{
    Lock lock(mutex);
    if (socket.is_open())
    {
        boost::system::error_code queryError;
        tcp::endpoint peer = socket.remote_endpoint(queryError);
        if (!queryError)
            return peer.port();
    }
    return port;
}

int32_t Connection::getCloseReason() const
{
    Lock lock(mutex);
    return closeReason;
}

boost::system::error_code Connection::getError() const
{
    Lock lock(mutex);
    return error;
}

bool Connection::isConnecting() const
{
    Lock lock(mutex);
    return connecting;
}

// ---------------------------------------------------------------------------------------
// Receiving

void Connection::startReadHeader()
{
    Lock lock(mutex);
    // A second call while a read is under way would interleave two readers of one stream.
    if (!socket.is_open() || reading || closeReason != kNotClosed)
        return;
    reading = true;
    framer.reset();
    readSome();
}

void Connection::readSome()
{
    ConnectionPtr self = shared_from_this();
    socket.async_read_some(framer.space(),
                           bindToSlot(readSlot, [self](const boost::system::error_code& outcome, size_t bytes) {
                               self->readHandler(outcome, bytes);
                           }));
}

void Connection::continueReading()
{
    Lock lock(mutex);
    if (!socket.is_open() || closeReason != kNotClosed)
    {
        reading = false;
        return;
    }
    readSome();
}

void Connection::readHandler(const boost::system::error_code& outcome, size_t bytes)
{
    if (outcome)
    {
        const char* handlerName = framer.hasPartial() ? "readBodyHandler" : "readHeaderHandler";
        {
            Lock lock(mutex);
            reading = false;
        }
        handleError(kClosedOnError, outcome, handlerName);
        return;
    }
    framer.received(bytes);
    if (!frameReceivedBytes())
        return;
    framer.makeRoom();
    continueReading();
}

// Cuts every whole packet out of the received bytes, in order. False when reading ends.
bool Connection::frameReceivedBytes()
{
    while (framer.hasHeader())
    {
        if (closeReason != kNotClosed)
            return false;
        PacketFramer::Cut cut = framer.cut();
        if (cut.outcome == PacketFramer::Cut::kTooLong)
            return refuseHeader(cut.header);
        if (cut.outcome == PacketFramer::Cut::kIncomplete)
            break;
        if (cut.header.size > kPacketHeaderSize)
            lastReceiveTime = nowMilliseconds();
        if (!dispatch(std::move(cut.packet)))
            return false;
    }
    return true;
}

bool Connection::refuseHeader(const PacketHeader& announced)
{
    // The stream cannot be framed any more: close it as an error so the owner hears
    // about it, rather than keeping a link that silently reads nothing.
    Logger::getInstance().logf(1, "Invalid Packet Length [%d][%d]", announced.size, announced.type);
    {
        Lock lock(mutex);
        reading = false;
    }
    handleError(kClosedOnError, boost::asio::error::message_size, "readHeaderHandler");
    return false;
}

// False when the link closed because too much waits for the main thread.
bool Connection::dispatch(std::unique_ptr<Packet> packet)
{
    ConnectionPtr self = shared_from_this();
    tellRawReceive(self, *packet);
    if (!hasPacketCallback())
        return true;
    // One delivery in flight carries every packet that arrives before it runs, in order;
    // a closed notice posted later still runs after it.
    const PacketInbox::Added added = inbox.add(std::move(packet));
    if (added == PacketInbox::Added::kOverBound)
    {
        {
            Lock lock(mutex);
            reading = false;
        }
        closeOverBound("waiting to be handled", PacketInbox::kMaxWaitingBytes);
        return false;
    }
    if (added == PacketInbox::Added::kPostDelivery)
        pool.getMainIOService().post(bindToSlot(deliverySlot, [self] {
            self->inbox.deliver(
                [&self](std::unique_ptr<Packet> waiting) { self->tellPacket(self, std::move(waiting)); });
        }));
    return true;
}

// ---------------------------------------------------------------------------------------
// Sending

void Connection::send(const Packet* packet)
{
    if (packet)
        sendBytes(packet, sizeof(Packet));
}

void Connection::sendBytes(const void* packet, size_t available)
{
    if (!packet)
        return;
    Lock lock(mutex);
    // Nothing would ever write it: a closed or failed link drops the packet.
    if (closeReason != kNotClosed || connectFailed)
        return;
    if (sendQueue.full())
        return closeOverBound("waiting to be sent", SendQueue::kMaxQueuedBytes);
    if (!sendQueue.push(packet, available))
    {
        // A record must be made of the bytes handed over and hold at least its header;
        // anything else would send bytes nobody gave (an echo of a ping of size 0).
        uint16_t sizeField = 0;
        if (available >= sizeof(sizeField))
            std::memcpy(&sizeField, packet, sizeof(sizeField));
        Logger::getInstance().logf(0,
                                   "Not sent: a packet with the size field %d in %d bytes (shorter than its "
                                   "header, or longer than given)",
                                   sizeField, static_cast<int>(available));
        return;
    }
    startWrite();
}

void Connection::startWrite()
{
    if (batch.isWriting() || sendQueue.empty() || connecting || !socket.is_open() || closeReason != kNotClosed)
        return;
    writeSome();
}

// One write in flight per link, of whole records in the order of the send calls.
void Connection::writeSome()
{
    ConnectionPtr self = shared_from_this();
    boost::asio::async_write(socket, batch.start(sendQueue),
                             bindToSlot(writeSlot, [self](const boost::system::error_code& outcome, size_t) {
                                 self->writeHandler(outcome);
                             }));
}

void Connection::writeHandler(const boost::system::error_code& outcome)
{
    Lock lock(mutex);
    const size_t written = batch.finish();
    if (closeReason != kNotClosed)
        return;
    if (outcome)
    {
        // The queue can never drain now: close, as the error it is unless the client
        // had already asked to close once the queue was written.
        handleError(closeAfterSend ? pendingReason : kClosedOnError, outcome, "writeHandler");
        return;
    }
    for (size_t i = 0; i < written; ++i)
        sendQueue.pop();
    if (!sendQueue.empty())
        writeSome();
    else if (closeAfterSend)
        close(false, pendingReason);
}

// ---------------------------------------------------------------------------------------
// Closing

void Connection::close(bool afterSend, int32_t reason)
{
    // A closed link always has a reason, so a second close can never post a second notice.
    if (reason == kNotClosed)
        reason = kClosedByClient;
    Lock lock(mutex);
    closeAfterSend = afterSend;
    if (afterSend)
    {
        pendingReason = reason;
        if (!sendQueue.empty())
            return;
    }
    if (closeReason != kNotClosed)
        return;
    closeReason = reason;
    postClosedNotice();
    closeSocket();
    sendQueue.clear();
    if (connecting)
        resolver.cancel();
}

void Connection::handleError(int32_t reason, const boost::system::error_code& outcome, const char* /*handlerName*/)
{
    Lock lock(mutex);
    if (closeReason != kNotClosed)
        return;
    closeReason = reason;
    error = outcome;
    closeSocket();
    sendQueue.clear();
    postClosedNotice();
}

// A peer that sends faster than this side takes, or never reads what it is sent, would
// grow a queue for ever: the link is closed as an error, with one line.
void Connection::closeOverBound(const char* waiting, size_t boundBytes)
{
    Lock lock(mutex);
    if (closeReason != kNotClosed)
        return;
    Logger::getInstance().logf(1, "Closing the link with %s:%d: more than %d bytes %s", host.c_str(), int(port),
                               static_cast<int>(boundBytes), waiting);
    handleError(kClosedOnError, boost::asio::error::no_buffer_space, "closeOverBound");
}

void Connection::closeSocket()
{
    if (!socket.is_open())
        return;
    boost::system::error_code closeError;
    socket.close(closeError);
    if (closeError)
        error = closeError;
}

// Only a link that opened ends with a closed notice (one whose connect failed has had its
// connect notice); only a link with a closed callback asks for its shared pointer.
void Connection::postClosedNotice()
{
    if (opened && hasClosedCallback())
        postClosed(pool.getMainIOService(), shared_from_this());
}
