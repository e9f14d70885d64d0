#pragma once

#include "network/Packet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The records waiting to be written on one link, oldest first; the front ones are those
// being written. Each record is a copy of one packet in a 2048-byte slot, and its length
// is fixed when it is queued, from the bytes the caller handed over: a slot's earlier
// contents never decide what is written. Slots are kept for reuse once written, so a link
// that sends steadily allocates nothing per packet. The queue is bounded: a peer that
// never reads (while it sends pings to be echoed) cannot make it grow for ever.
class SendQueue
{
public:
    using Record = std::array<uint8_t, kMaxPacketSize>;
    // The memory the waiting records may hold; each holds a whole slot.
    static constexpr size_t kMaxQueuedBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxRecords = kMaxQueuedBytes / sizeof(Record);

    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    // No record more fits: the link's peer has not read for a long while.
    bool full() const { return count >= kMaxRecords; }

    // Appends a copy of the packet, which starts with its header: min(size field, 2048)
    // bytes. Refused (false, nothing queued) when that is shorter than the header or more
    // than the `available` bytes handed over, or when the queue is full.
    bool push(const void* packet, size_t available);
    Record& front() { return at(0); }
    // The record `index` places behind the front one.
    Record& at(size_t index) { return *slotAt(index).record; }
    // Bytes to write for a record: exactly those it was given.
    size_t lengthAt(size_t index) const { return slotAt(index).length; }
    size_t frontLength() const { return lengthAt(0); }
    void pop();
    void clear();

private:
    struct Slot
    {
        std::unique_ptr<Record> record;
        size_t length = 0;
    };

    Slot& slotAt(size_t index) { return slots[(head + index) % slots.size()]; }
    const Slot& slotAt(size_t index) const { return slots[(head + index) % slots.size()]; }
    void grow();

    std::vector<Slot> slots; // a ring; empty slots keep their record
    size_t head = 0;
    size_t count = 0;
};
