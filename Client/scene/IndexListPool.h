#pragma once

#include <irrlicht.h>

#include <vector>

namespace irr
{
namespace scene
{

// Many short lists of indices (one per vertex of a mesh being simplified) in one shared
// array. A vector per list would cost an allocation each and scatter the lists over the
// heap; here each list owns a block (start, size, capacity) of the shared array, and a list
// that outgrows its block moves to a new block at the end, twice as large. A block left
// behind is not reused; as a list's blocks double, what it left behind stays below the size
// of the block it has.
class IndexListPool
{
public:
    // One empty list per entry of `capacities`, each with room for that many values.
    void reset(const std::vector<u32>& capacities);

    u32 size(u32 list) const { return blocks[list].size; }
    bool empty(u32 list) const { return blocks[list].size == 0; }
    const u32* begin(u32 list) const { return values.data() + blocks[list].start; }
    const u32* end(u32 list) const { return begin(list) + blocks[list].size; }

    // A list for range-for. Valid until a list grows: growing may move the whole array.
    struct Range
    {
        const u32* first;
        const u32* last;
        const u32* begin() const { return first; }
        const u32* end() const { return last; }
    };
    Range operator[](u32 list) const { return Range{begin(list), end(list)}; }

    // The small operations are inline: a simplification runs them a few times per collapse.
    void push_back(u32 list, u32 value)
    {
        if (blocks[list].size == blocks[list].capacity)
            reserve(list, blocks[list].size + 1);
        Block& block = blocks[list];
        values[block.start + block.size++] = value;
    }

    // Drops the first occurrence of `value`, keeping the order of the rest.
    void eraseFirst(u32 list, u32 value)
    {
        Block& block = blocks[list];
        u32* at = values.data() + block.start;
        u32* const last = at + block.size;
        while (at != last && *at != value)
            ++at;
        if (at == last)
            return;
        for (; at + 1 != last; ++at)
            *at = *(at + 1);
        --block.size;
    }

    // Drops one occurrence of `value` and moves the last value into its place.
    void eraseUnordered(u32 list, u32 value)
    {
        Block& block = blocks[list];
        u32* const first = values.data() + block.start;
        for (u32 k = 0; k < block.size; ++k)
        {
            if (first[k] == value)
            {
                first[k] = first[--block.size];
                return;
            }
        }
    }

    void clear(u32 list) { blocks[list].size = 0; }
    // Starts loading the list's first values, for a change soon after.
    void prefetch(u32 list) const { __builtin_prefetch(begin(list)); }

    // Replaces the content; `source` must not point into this pool.
    void assign(u32 list, const std::vector<u32>& source);
    // As assign, but stored in `donor`'s block when that one is larger; `donor` is left
    // empty. When two lists merge into one, the result can mostly stay where the larger was
    // instead of moving to the end of the array.
    void assignReusing(u32 list, u32 donor, const std::vector<u32>& source);

private:
    struct Block
    {
        u32 start;
        u32 size;
        u32 capacity;
    };

    void reserve(u32 list, u32 needed);

    std::vector<Block> blocks;
    std::vector<u32> values;
};

} // namespace scene
} // namespace irr
