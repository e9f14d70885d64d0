/*
 * Holds packet copies in a ring of slots that doubles when full. push() copies at the tail, pop()
 * advances the head, and each slot keeps its allocated record for the next push.
 */
#include "network/SendQueue.h"

#include <algorithm>
#include <cstring>

bool SendQueue::push(const void* packet, size_t available)
{
    if (!packet || available < kPacketHeaderSize)
        return false;
    uint16_t sizeField;
    std::memcpy(&sizeField, packet, sizeof(sizeField));
    // A size field above 2048 is cut to 2048, so at most one Record is copied. For example, a
    // field of 3000 with 2500 bytes available copies 2048 bytes.
    const size_t length = std::min<size_t>(sizeField, kMaxPacketSize);
    if (length < kPacketHeaderSize || length > available || full())
        return false;
    if (count == slots.size())
        grow();
    Slot& slot = slots[(head + count) % slots.size()];
    if (!slot.record)
        slot.record.reset(new Record);
    std::memcpy(slot.record->data(), packet, length);
    slot.length = length;
    ++count;
    return true;
}

void SendQueue::pop()
{
    if (count == 0)
        return;
    head = (head + 1) % slots.size();
    --count;
}

void SendQueue::clear()
{
    // Records stay allocated; only the ring positions reset, so the next push reuses slot 0's
    // buffer.
    head = 0;
    count = 0;
}

void SendQueue::grow()
{
    // Unroll the ring so the queued records stay in order from index 0.
    std::vector<Slot> larger(std::max<size_t>(8, slots.size() * 2));
    for (size_t i = 0; i < slots.size(); ++i)
        larger[i] = std::move(slots[(head + i) % slots.size()]);
    slots = std::move(larger);
    head = 0;
}
