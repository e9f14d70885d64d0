// The simplifier's queue must hand out edges exactly in the order a scan of the edge array
// for the smallest cost (the earliest on ties, NaN last) would pick them.
#include "scene/CollapseQueue.h"
#include "core/GameRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace irr;

namespace
{

// The plain scan the queue stands in for.
struct ScanModel
{
    std::vector<f32> costs;
    std::vector<bool> queued;

    static f32 scanCost(f32 cost) { return std::isnan(cost) ? std::numeric_limits<f32>::infinity() : cost; }

    u32 cheapest() const
    {
        u32 best = ~0u;
        for (u32 item = 0; item < costs.size(); ++item)
            if (queued[item] && (best == ~0u || scanCost(costs[item]) < scanCost(costs[best])))
                best = item;
        return best;
    }

    u32 randomQueued() const
    {
        std::vector<u32> candidates;
        for (u32 item = 0; item < costs.size(); ++item)
            if (queued[item])
                candidates.push_back(item);
        return candidates[gameRand() % candidates.size()];
    }
};

// Few distinct values, so ties are common, with the awkward ones among them.
f32 randomCost()
{
    const f32 inf = std::numeric_limits<f32>::infinity();
    const f32 palette[] = {0.0f, -0.0f, 1.0f, 2.5f, -3.0f, inf, -inf, std::nanf(""), 1e-30f, -1e-30f};
    return gameRand() % 3 == 0 ? gameRandUnit() : palette[gameRand() % 10];
}

} // namespace

TEST(CollapseQueue, PopsInTheOrderOfAScanWhateverUpdatesAndRemovalsCome)
{
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        gameSrand(seed);
        const u32 count = 1 + (seed * 37) % 300;
        scene::CollapseQueue queue;
        ScanModel model;
        queue.reset(count);
        for (u32 item = 0; item < count; ++item)
        {
            model.costs.push_back(randomCost());
            model.queued.push_back(true);
            queue.append(model.costs.back());
        }
        queue.order();
        u32 left = count;
        while (left > 0)
        {
            ASSERT_EQ(queue.size(), left) << "seed " << seed;
            const int action = gameRand() % 4;
            if (action == 0)
            {
                const u32 item = model.randomQueued();
                model.costs[item] = randomCost();
                queue.update(item, model.costs[item]);
                continue;
            }
            const u32 item = action == 1 ? model.randomQueued() : model.cheapest();
            if (action == 1)
                queue.remove(item);
            else
                ASSERT_EQ(queue.pop(), item) << "seed " << seed;
            model.queued[item] = false;
            EXPECT_FALSE(queue.contains(item));
            --left;
        }
        EXPECT_TRUE(queue.empty());
    }
}
