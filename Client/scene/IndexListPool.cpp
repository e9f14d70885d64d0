/*
 * Lays the blocks out back to back, copies whole lists in, and moves a list to the end of the
 * shared array when it needs more room than its block has.
 */
#include "scene/IndexListPool.h"

#include <algorithm>
#include <utility>

namespace irr
{
namespace scene
{

void IndexListPool::reset(const std::vector<u32>& capacities)
{
    // Blocks follow one another in list order: capacities {3, 0, 2} give starts 0, 3 and 3, and an
    // array of 5 values.
    blocks.resize(capacities.size());
    size_t start = 0;
    for (size_t list = 0; list < capacities.size(); ++list)
    {
        blocks[list].start = static_cast<u32>(start);
        blocks[list].size = 0;
        blocks[list].capacity = capacities[list];
        start += capacities[list];
    }
    values.assign(start, 0);
}

void IndexListPool::assign(u32 list, const std::vector<u32>& source)
{
    const u32 count = static_cast<u32>(source.size());
    // The size is cleared before reserving, so a move to a larger block copies no old values.
    blocks[list].size = 0;
    reserve(list, count);
    // A plain loop: the lists are a handful of values, shorter than a memmove call is worth.
    u32* out = values.data() + blocks[list].start;
    for (u32 k = 0; k < count; ++k)
        out[k] = source[k];
    blocks[list].size = count;
}

void IndexListPool::assignReusing(u32 list, u32 donor, const std::vector<u32>& source)
{
    // Swapping whole blocks hands list the larger storage; when donor's is not larger, donor keeps
    // its own and is only emptied.
    if (list != donor && blocks[donor].capacity > blocks[list].capacity)
        std::swap(blocks[donor], blocks[list]);
    blocks[donor].size = 0;
    assign(list, source);
}

void IndexListPool::reserve(u32 list, u32 needed)
{
    Block& block = blocks[list];
    if (needed <= block.capacity)
        return;
    // Doubling bounds the number of moves: pushing values one by one into a block of 2 moves the
    // list to blocks of 4, 8, then 16.
    const u32 capacity = std::max<u32>(needed, block.capacity * 2);
    const u32 start = static_cast<u32>(values.size());
    // The resize may reallocate the array, which is why blocks store offsets and not pointers.
    values.resize(values.size() + capacity);
    std::copy(values.begin() + block.start, values.begin() + block.start + block.size, values.begin() + start);
    block.start = start;
    block.capacity = capacity;
}

} // namespace scene
} // namespace irr
