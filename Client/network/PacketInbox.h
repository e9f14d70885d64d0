#pragma once

#include "network/Packet.h"

#include <memory>
#include <mutex>
#include <vector>

// The packets a link received that the main thread has not been given yet. The network
// thread adds them; one delivery at a time is posted to the main thread, and it carries
// every packet that arrived before it runs, in order.
class PacketInbox
{
public:
    // True when no delivery is pending: the caller posts one.
    bool add(std::unique_ptr<Packet> packet);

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
    std::vector<std::unique_ptr<Packet>> delivering; // main thread only
    bool deliveryPosted = false;
};
