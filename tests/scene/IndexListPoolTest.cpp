// The simplifier's per-vertex lists: every operation must leave each list as a plain vector
// would, also when lists outgrow their blocks and move, or merge into a donor's block.
#include "scene/IndexListPool.h"
#include "core/GameRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace irr;

namespace
{

std::vector<u32> contentOf(const scene::IndexListPool& pool, u32 list)
{
    return std::vector<u32>(pool.begin(list), pool.end(list));
}

} // namespace

TEST(IndexListPool, ListsBehaveLikeVectorsThroughGrowthMovesAndMerges)
{
    gameSrand(7);
    const u32 listCount = 12;
    std::vector<u32> capacities;
    for (u32 list = 0; list < listCount; ++list)
        capacities.push_back(list % 4); // some start with no room at all
    scene::IndexListPool pool;
    pool.reset(capacities);
    std::vector<std::vector<u32>> model(listCount);

    for (int step = 0; step < 4000; ++step)
    {
        const u32 list = gameRand() % listCount;
        std::vector<u32>& expected = model[list];
        const u32 value = gameRand() % 8; // small values: repeats are common
        switch (gameRand() % 5)
        {
        case 0:
        case 1:
            pool.push_back(list, value);
            expected.push_back(value);
            break;
        case 2:
        {
            pool.eraseFirst(list, value);
            std::vector<u32>::iterator it = std::find(expected.begin(), expected.end(), value);
            if (it != expected.end())
                expected.erase(it);
            break;
        }
        case 3:
        {
            pool.eraseUnordered(list, value);
            std::vector<u32>::iterator it = std::find(expected.begin(), expected.end(), value);
            if (it != expected.end())
            {
                *it = expected.back();
                expected.pop_back();
            }
            break;
        }
        default:
        {
            // Two lists merge into one, as when a vertex is collapsed into another.
            const u32 donor = gameRand() % listCount;
            std::vector<u32> merged = expected;
            if (donor != list)
                merged.insert(merged.end(), model[donor].begin(), model[donor].end());
            pool.assignReusing(list, donor, merged);
            model[donor].clear();
            expected = merged;
            break;
        }
        }
        for (u32 check = 0; check < listCount; ++check)
            ASSERT_EQ(contentOf(pool, check), model[check]) << "list " << check << " after step " << step;
    }
}
