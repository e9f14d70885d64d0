#include "network/SendQueue.h"

#include <algorithm>
#include <cstring>

namespace
{
size_t sizeField(const void* packet)
{
    uint16_t size;
    std::memcpy(&size, packet, sizeof(size));
    return size;
}
} // namespace

void SendQueue::push(const void* packet, size_t available)
{
    if (count == slots.size())
        grow();
    std::unique_ptr<Record>& slot = slots[(head + count) % slots.size()];
    if (!slot)
        slot.reset(new Record);
    size_t written = std::min(sizeField(packet), kMaxPacketSize);
    size_t length = std::min(written, available);
    std::memcpy(slot->data(), packet, length);
    // A size field larger than what the caller handed over must not send the bytes of an
    // earlier record that used this slot.
    if (length < written)
        std::memset(slot->data() + length, 0, written - length);
    ++count;
}

size_t SendQueue::lengthAt(size_t index) const
{
    return std::min(sizeField(slots[(head + index) % slots.size()]->data()), kMaxPacketSize);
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
    head = 0;
    count = 0;
}

void SendQueue::grow()
{
    // Unroll the ring so the queued records stay in order from index 0.
    std::vector<std::unique_ptr<Record>> larger(std::max<size_t>(8, slots.size() * 2));
    for (size_t i = 0; i < slots.size(); ++i)
        larger[i] = std::move(slots[(head + i) % slots.size()]);
    slots = std::move(larger);
    head = 0;
}
