/*
 * A 4-ary min-heap of 64-bit entries, each built by key from an order-preserving code of an item's
 * cost and the item's number. slots maps each item to its heap position and is kept in step by
 * place on every move; removed items hold NotQueued. The call order is reset, then append for each
 * item numbered from 0, then order once before pop, update or remove.
 */
#include "scene/CollapseQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace irr
{
namespace scene
{

namespace
{

const u32 Arity = 4;

} // namespace

void CollapseQueue::reset(u32 itemCount)
{
    slots.clear();
    slots.reserve(itemCount);
    heap.clear();
    heap.reserve(itemCount);
}

void CollapseQueue::append(f32 cost)
{
    const u32 item = static_cast<u32>(slots.size());
    slots.push_back(item);
    heap.push_back(key(orderBits(cost), item));
}

void CollapseQueue::order()
{
    // Starts at a slot at or past the last parent; the bounds check keeps an empty or one-entry
    // queue from sifting a missing slot.
    for (u32 slot = size() / Arity + 1; slot-- > 0;)
        if (slot < size())
            siftDown(slot);
}

u32 CollapseQueue::pop()
{
    // Requires a non-empty queue.
    const u32 item = itemOf(heap.front());
    remove(item);
    return item;
}

void CollapseQueue::update(u32 item, f32 cost)
{
    // The item must still be queued; a NotQueued slot is not checked for.
    const u32 slot = slots[item];
    const u64 old = heap[slot];
    heap[slot] = key(orderBits(cost), item);
    if (heap[slot] < old)
        siftUp(slot);
    else
        siftDown(slot);
}

void CollapseQueue::remove(u32 item)
{
    const u32 slot = slots[item];
    slots[item] = NotQueued;
    const u64 last = heap.back();
    heap.pop_back();
    // The removed entry was the last one, so nothing has to move into its place.
    if (slot == heap.size())
        return;
    const u64 old = heap[slot];
    place(slot, last);
    if (last < old)
        siftUp(slot);
    else
        siftDown(slot);
}

u32 CollapseQueue::orderBits(f32 cost)
{
    // NaN becomes +infinity so it sorts after every real cost, and -0 becomes +0 so the two zeros
    // share a code.
    if (std::isnan(cost))
        cost = std::numeric_limits<f32>::infinity();
    if (cost == 0.0f)
        cost = 0.0f;
    u32 bits;
    std::memcpy(&bits, &cost, sizeof(bits));
    // Flipping negatives and setting the sign bit on positives makes unsigned order match float
    // order: 1.0f (0x3F800000) maps to 0xBF800000, and -1.0f maps to 0x407FFFFF, which is smaller.
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

void CollapseQueue::siftUp(u32 slot)
{
    // Parents move down into the gap, and the moving entry is written only once, at its final
    // slot.
    const u64 moving = heap[slot];
    while (slot > 0)
    {
        const u32 parent = (slot - 1) / Arity;
        if (heap[parent] <= moving)
            break;
        place(slot, heap[parent]);
        slot = parent;
    }
    place(slot, moving);
}

void CollapseQueue::siftDown(u32 slot)
{
    const u64 moving = heap[slot];
    const u32 count = size();
    for (;;)
    {
        const u32 firstChild = slot * Arity + 1;
        if (firstChild >= count)
            break;
        // The last parent may have fewer than four children.
        const u32 endChild = std::min(firstChild + Arity, count);
        u32 best = firstChild;
        for (u32 child = firstChild + 1; child < endChild; ++child)
            if (heap[child] < heap[best])
                best = child;
        if (moving <= heap[best])
            break;
        place(slot, heap[best]);
        slot = best;
    }
    place(slot, moving);
}

void CollapseQueue::place(u32 slot, u64 entry)
{
    heap[slot] = entry;
    slots[itemOf(entry)] = slot;
}

} // namespace scene
} // namespace irr
