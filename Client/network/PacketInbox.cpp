#include "network/PacketInbox.h"

bool PacketInbox::add(std::unique_ptr<Packet> packet)
{
    std::lock_guard<std::mutex> lock(mutex);
    waiting.push_back(std::move(packet));
    const bool postDelivery = !deliveryPosted;
    deliveryPosted = true;
    return postDelivery;
}

// A packet added from now on needs a delivery of its own.
std::vector<std::unique_ptr<Packet>>& PacketInbox::take()
{
    std::lock_guard<std::mutex> lock(mutex);
    deliveryPosted = false;
    waiting.swap(delivering);
    return delivering;
}
