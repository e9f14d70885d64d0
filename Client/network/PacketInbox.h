#pragma once

#include "network/Packet.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// The packets a link received that the main thread has not been given yet. The network
// thread adds them; one delivery at a time is posted to the main thread, and it carries
// every packet that arrived before it runs, in order. What waits is bounded: a peer that
// sends faster than the main thread takes (during a map load, say) cannot grow it for
// ever; the link is closed instead.
class PacketInbox
{
public:
    // The memory the waiting packets may hold, records and bookkeeping together.
    static constexpr size_t kMaxWaitingBytes = 4 * 1024 * 1024;
    // What one waiting packet costs beyond its bytes: its pointer and the allocator's header.
    static constexpr size_t kRecordOverheadBytes = 32;

    enum class Added
    {
        kPostDelivery, // the first since the last delivery: the caller posts one
        kDeliveryPending, // a posted delivery will carry it
        kOverBound // not added: the waiting packets would pass kMaxWaitingBytes
    };
    Added add(std::unique_ptr<Packet> packet);

    // Hands every waiting packet to the receiver, oldest first. Main thread only: the
    // posted delivery calls it.
    template <typename Receiver>
    void deliver(Receiver&& receiver)
    {
        std::vector<std::unique_ptr<Packet>>& packets = take();
        for (std::unique_ptr<Packet>& packet : packets)
            receiver(std::move(packet));
        packets.clear();
    }

private:
    std::vector<std::unique_ptr<Packet>>& take();

    std::mutex mutex;
    std::vector<std::unique_ptr<Packet>> waiting;
    size_t waitingBytes = 0;
    std::vector<std::unique_ptr<Packet>> delivering; // main thread only
    bool deliveryPosted = false;
};
