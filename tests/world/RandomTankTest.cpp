/*
 * Checks the workshop's random tank draw from several sides. Ten thousand seeded draws must each
 * cost 14 or 15 points and keep every part index in range. No draw may take kit 1. Index 2 of
 * platform, armor and turret must come up more often than under a draw uniform over all valid
 * tanks. A helper enumerates those valid tanks to give that uniform baseline, and a second test
 * pins the baseline itself. The remaining tests parse the draw's log line and check over 200 draws
 * that the primary weapon index equals the turret index.
 */
#include "world/TankWorkshop.h"

#include "core/GameRandom.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace
{
// Sums the catalogue cost of platform, armor, turret, secondary weapon and kit; the other indices
// in the aggregate add nothing to the total.
irr::u32 costOf(const TankWorkshop& c, const TankPartIndices& t)
{
    return c.getPlatform(t.platform)->cost + c.getArmor(t.armor)->cost + c.getTurret(t.turret)->cost +
           c.getSecondaryWeapon(t.secondaryWeapon)->cost + c.getKit(t.kit)->cost;
}

// Share of index 2 among platform, armor and turret over every tank a random tank may be
// (14 or 15 points, no night-vision kit), each counted once.
std::array<double, 3> uniformShareOfIndexTwo(const TankWorkshop& c)
{
    std::array<int, 3> withTwo{};
    int valid = 0;
    // Walks 3 platforms, 3 armors, 3 turrets, 4 secondary weapons and kits 0, 2 and 3, which is
    // 324 combinations, leaving out kit 1 just as the draw does.
    for (irr::u32 p = 0; p < 3; ++p)
        for (irr::u32 a = 0; a < 3; ++a)
            for (irr::u32 t = 0; t < 3; ++t)
                for (irr::u32 s = 0; s < 4; ++s)
                    for (irr::u32 k : {0u, 2u, 3u})
                    {
                        // The turret index is given twice and the last index is 0, so no further
                        // combinations enter the count.
                        irr::u32 cost = costOf(c, TankPartIndices{a, p, t, t, s, k, 0});
                        // Only costs of 14 or 15 are kept, the same window every draw below must
                        // hit.
                        if (cost < 14 || cost > 15)
                            continue;
                        ++valid;
                        withTwo[0] += p == 2;
                        withTwo[1] += a == 2;
                        withTwo[2] += t == 2;
                    }
    // Each share is the fraction of valid tanks with that part at index 2, which is what a draw
    // uniform over valid tanks would give.
    return {withTwo[0] / double(valid), withTwo[1] / double(valid), withTwo[2] / double(valid)};
}
} // namespace

TEST(RandomTank, TenThousandDrawsStayInBudgetAndFavourTheExpensiveParts)
{
    TankWorkshop* catalogue = TankWorkshop::getInstance();
    // A fixed seed makes the ten thousand draws repeat exactly on every run.
    gameSrand(20240607u);
    const int draws = 10000;
    std::array<int, 3> withTwo{};
    std::array<int, 9> camouflages{};
    std::array<int, 4> kits{};
    for (int i = 0; i < draws; ++i)
    {
        const TankPartIndices tank = catalogue->generateRandomTank();
        irr::u32 cost = costOf(*catalogue, tank);
        ASSERT_TRUE(cost == 14 || cost == 15) << "draw " << i << " costs " << cost;
        ASSERT_LT(tank.platform, 3u);
        ASSERT_LT(tank.armor, 3u);
        ASSERT_LT(tank.turret, 3u);
        ASSERT_LT(tank.secondaryWeapon, 4u);
        ASSERT_LT(tank.kit, 4u);
        ASSERT_NE(tank.kit, 1u) << "never the night-vision kit";
        ASSERT_LE(tank.camouflage, 8u);
        withTwo[0] += tank.platform == 2;
        withTwo[1] += tank.armor == 2;
        withTwo[2] += tank.turret == 2;
        ++camouflages[tank.camouflage];
        ++kits[tank.kit];
    }
    std::array<double, 3> uniform = uniformShareOfIndexTwo(*catalogue);
    const char* names[] = {"platform", "armor", "turret"};
    for (int c = 0; c < 3; ++c)
    {
        // With the 0.015 margin, about three standard errors, a platform baseline of about 0.24
        // needs a drawn share above 0.255 to pass.
        double share = withTwo[c] / double(draws);
        // A draw-until-it-fits rule lands on the uniform share (standard error 0.005 over
        // 10,000 draws); the greedy fill that starts a category from its dearest entry lies
        // above it (about 0.28, 0.26 and 0.19).
        EXPECT_GT(share, uniform[c] + 0.015) << names[c] << ": " << share << " vs uniform " << uniform[c];
    }
    // Each of the nine camouflage values 0 to 8 must appear at least once among the draws.
    for (int camouflage = 0; camouflage < 9; ++camouflage)
        EXPECT_GT(camouflages[camouflage], 0) << "camouflage " << camouflage << " never drawn";
    EXPECT_GT(kits[0] + kits[2] + kits[3], 0);
}

TEST(RandomTank, UniformShareAmongValidTanksIsWhatTheComparisonAssumes)
{
    std::array<double, 3> uniform = uniformShareOfIndexTwo(*TankWorkshop::getInstance());
    EXPECT_NEAR(uniform[0], 0.24, 0.01);
    EXPECT_NEAR(uniform[1], 0.24, 0.01);
    // The turret baseline sits well below the other two, so the turret needs only about 0.125 to
    // pass the comparison above.
    EXPECT_NEAR(uniform[2], 0.11, 0.01);
}

TEST(RandomTank, LogsItsTriesAndPoints)
{
    LogCapture log;
    gameSrand(7u);
    TankWorkshop::getInstance()->generateRandomTank();
    std::string text = log.text();
    size_t at = text.find("Generated tank in ");
    ASSERT_NE(at, std::string::npos) << text;
    int tries = 0, used = 0, budget = 0;
    // sscanf returns 3 only when tries, used points and budget all parse from the text starting at
    // the found line.
    ASSERT_EQ(
        std::sscanf(text.c_str() + at, "Generated tank in %d tries -> used points = %d/%d", &tries, &used, &budget), 3);
    EXPECT_GE(tries, 1);
    EXPECT_TRUE(used == 14 || used == 15) << used;
    // The budget printed is the 15 points that bound the window checked in the other tests.
    EXPECT_EQ(budget, 15);
}

// A drawn tank fires its turret's own gun: the primary weapon is never drawn apart from it.
TEST(RandomTank, TheDrawnTankFiresItsTurretsOwnGun)
{
    gameSrand(99u);
    for (int i = 0; i < 200; ++i)
    {
        const TankPartIndices tank = TankWorkshop::getInstance()->generateRandomTank();
        // Checked on each of 200 draws under seed 99.
        ASSERT_EQ(tank.primaryWeapon, tank.turret) << "draw " << i;
    }
}
