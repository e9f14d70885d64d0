/*
 * Hands each link notice to its callback only when one is set: the tell methods call it at once on
 * the calling thread, while the post methods queue it on the main service with the link captured
 * by value, so the link, and this object with it, lives until the poll runs it.
 */
#include "network/LinkCallbacks.h"

void LinkCallbacks::tellConnect(const ConnectionPtr& link, const boost::system::error_code& outcome) const
{
    if (connectCallback)
        connectCallback(link, outcome);
}

// The callback is looked up when the notice runs, as with every posted notice.
void LinkCallbacks::postConnect(boost::asio::io_service& main, const ConnectionPtr& link,
                                const boost::system::error_code& outcome) const
{
    if (connectCallback)
        main.post([this, link, outcome] { connectCallback(link, outcome); });
}

void LinkCallbacks::postClosed(boost::asio::io_service& main, const ConnectionPtr& link) const
{
    if (closedCallback)
        main.post([this, link] { closedCallback(link); });
}

void LinkCallbacks::tellRawReceive(const ConnectionPtr& link, const Packet& packet) const
{
    if (rawReceiveCallback)
        rawReceiveCallback(link, packet);
}

// Without a callback the packet is destroyed here, at the end of this call.
void LinkCallbacks::tellPacket(const ConnectionPtr& link, std::unique_ptr<Packet> packet) const
{
    if (packetCallback)
        packetCallback(link, std::move(packet));
}
