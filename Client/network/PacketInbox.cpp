/*
 * Queues packets from the network thread under one mutex with a running byte count, and hands the
 * whole queue to the main thread in one swap.
 */
#include "network/PacketInbox.h"

#include <algorithm>

PacketInbox::Added PacketInbox::add(std::unique_ptr<Packet> packet)
{
    // A 76-byte packet costs 108; a size field under 4 is charged as 4.
    const size_t cost = std::max<size_t>(packet->size, kPacketHeaderSize) + kRecordOverheadBytes;
    std::lock_guard<std::mutex> lock(mutex);
    if (waitingBytes + cost > kMaxWaitingBytes)
        return Added::kOverBound;
    waiting.push_back(std::move(packet));
    waitingBytes += cost;
    const bool postDelivery = !deliveryPosted;
    deliveryPosted = true;
    return postDelivery ? Added::kPostDelivery : Added::kDeliveryPending;
}

// A packet added from now on needs a delivery of its own.
std::vector<std::unique_ptr<Packet>>& PacketInbox::take()
{
    std::lock_guard<std::mutex> lock(mutex);
    deliveryPosted = false;
    waitingBytes = 0;
    waiting.swap(delivering);
    return delivering;
}
