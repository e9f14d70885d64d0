#pragma once

#include "network/Packet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The records waiting to be written on one link, oldest first; the front one is the one
// being written. Each record is a 2048-byte copy of a packet. Records are kept for reuse
// once written, so a link that sends steadily allocates nothing per packet.
class SendQueue
{
public:
    using Record = std::array<uint8_t, kMaxPacketSize>;

    bool empty() const { return count == 0; }
    size_t size() const { return count; }

    // Appends a copy of the packet: min(size field, 2048) bytes, of which those beyond
    // what the caller made available are 0. The packet must start with its header.
    void push(const void* packet, size_t available);
    Record& front() { return at(0); }
    // The record `index` places behind the front one.
    Record& at(size_t index) { return *slots[(head + index) % slots.size()]; }
    // Bytes to write for a record: its size field, at most 2048.
    size_t lengthAt(size_t index) const;
    size_t frontLength() const { return lengthAt(0); }
    void pop();
    void clear();

private:
    void grow();

    std::vector<std::unique_ptr<Record>> slots; // a ring; empty slots keep their record
    size_t head = 0;
    size_t count = 0;
};
