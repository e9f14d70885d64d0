#pragma once

#include "network/Packet.h"

#include <boost/asio/io_service.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>

#include <functional>
#include <memory>

class Connection;
using ConnectionPtr = boost::shared_ptr<Connection>;

// What a link tells its owner, and on which thread. The owner assigns the callbacks on the
// main thread, before reading starts; one left empty is not told. A base of Connection, so
// that the owner sets them on the link itself; "posted" means through the main service,
// whose per-frame poll runs them on the main thread, each with the link it came from (which
// keeps this object alive until it has run).
class LinkCallbacks
{
public:
    // Told once when the connect attempt ends, on the main thread; an error means it failed.
    using ConnectCallback = std::function<void(const ConnectionPtr&, const boost::system::error_code&)>;
    // Told exactly once when a link that connected is closed, on the main thread, after
    // the connect callback. Set it before the connect: a link may close before the connect
    // callback has run.
    using ClosedCallback = std::function<void(const ConnectionPtr&)>;
    // Every received packet, on the main thread; the callback owns the packet.
    using PacketCallback = std::function<void(const ConnectionPtr&, std::unique_ptr<Packet>)>;
    // Every received packet first, on the network thread, before it goes to the main thread.
    using RawReceiveCallback = std::function<void(const ConnectionPtr&, const Packet&)>;

    void setConnectCallback(ConnectCallback callback) { connectCallback = std::move(callback); }
    void setClosedCallback(ClosedCallback callback) { closedCallback = std::move(callback); }
    void setPacketCallback(PacketCallback callback) { packetCallback = std::move(callback); }
    void setRawReceiveCallback(RawReceiveCallback callback) { rawReceiveCallback = std::move(callback); }

protected:
    LinkCallbacks() = default;
    ~LinkCallbacks() = default;
    LinkCallbacks(const LinkCallbacks&) = delete;
    LinkCallbacks& operator=(const LinkCallbacks&) = delete;

    bool hasConnectCallback() const { return static_cast<bool>(connectCallback); }
    bool hasClosedCallback() const { return static_cast<bool>(closedCallback); }
    bool hasPacketCallback() const { return static_cast<bool>(packetCallback); }

    // On the calling thread (the look-up completes on the main thread already).
    void tellConnect(const ConnectionPtr& link, const boost::system::error_code& outcome) const;
    void postConnect(boost::asio::io_service& main, const ConnectionPtr& link,
                     const boost::system::error_code& outcome) const;
    void postClosed(boost::asio::io_service& main, const ConnectionPtr& link) const;
    // On the network thread that read the packet.
    void tellRawReceive(const ConnectionPtr& link, const Packet& packet) const;
    // On the main thread, from the posted delivery of the link's inbox.
    void tellPacket(const ConnectionPtr& link, std::unique_ptr<Packet> packet) const;

private:
    ConnectCallback connectCallback;
    ClosedCallback closedCallback;
    PacketCallback packetCallback;
    RawReceiveCallback rawReceiveCallback;
};
