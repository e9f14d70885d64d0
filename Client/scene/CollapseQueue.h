#pragma once

#include <irrlicht.h>

#include <vector>

namespace irr
{
namespace scene
{

// The edges waiting to be collapsed, cheapest first; on equal costs the lower number (the
// earlier-made edge) first, and NaN costs after every number. An indexed 4-ary min-heap
// of one integer per item, (cost bits, item), so each comparison is one compare: four
// children share a cache line and the heap is half as deep as a binary one. Each item is
// in it once, so a changed cost moves the item instead of leaving a stale entry behind.
// (Leaving rises to be settled at the top was tried: it sends more entries down the whole
// depth and measured slower.)
class CollapseQueue
{
public:
    // Empties the queue and makes room for items 0 .. itemCount-1.
    void reset(u32 itemCount);
    // Adds the next item (items come in number order) without ordering; `order` then
    // builds the heap at once.
    void append(f32 cost);
    void order();

    bool empty() const { return heap.empty(); }
    u32 size() const { return static_cast<u32>(heap.size()); }
    bool contains(u32 item) const { return item < slots.size() && slots[item] != NotQueued; }

    // Takes the cheapest item out and returns it. The queue must not be empty.
    u32 pop();
    void update(u32 item, f32 cost);
    void remove(u32 item);

private:
    static const u32 NotQueued = ~0u;

    // The cost's bits as an unsigned number that sorts like the float; NaN as infinity and
    // -0 as +0, since the two compare equal.
    static u32 orderBits(f32 cost);
    static u64 key(u32 bits, u32 item) { return (static_cast<u64>(bits) << 32) | item; }
    static u32 itemOf(u64 key) { return static_cast<u32>(key); }

    void siftUp(u32 slot);
    void siftDown(u32 slot);
    void place(u32 slot, u64 key);

    std::vector<u32> slots; // by item
    std::vector<u64> heap;
};

} // namespace scene
} // namespace irr
