// The records of one drawer: dead particles' records are reused in place, the live ones stay
// in creation order, and a warm array neither grows nor moves its records.
#include "view/particles/ParticleArray.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
using irr::scene::particle::Particle;
using irr::scene::particle::ParticleArray;

// Appends particles whose life holds their name, so that the order can be read back.
void append(ParticleArray& array, std::initializer_list<float> names)
{
    for (float name : names)
    {
        Particle& particle = array.append();
        particle = Particle();
        particle.life = name;
    }
}

std::vector<float> namesOf(const ParticleArray& array)
{
    std::vector<float> names;
    for (const Particle& particle : array)
        names.push_back(particle.life);
    return names;
}

// Sweeps away the particles named in `dead`; counts the positions the keeper saw.
std::vector<std::size_t> sweepAway(ParticleArray& array, std::set<float> dead)
{
    std::vector<std::size_t> positions;
    array.sweep([&](Particle& particle, std::size_t kept) {
        if (dead.count(particle.life) != 0)
            return false;
        positions.push_back(kept);
        return true;
    });
    return positions;
}

TEST(ParticleArrayTest, TheDeadGiveTheirRecordsToNewParticlesAndTheLiveKeepTheirOrder)
{
    ParticleArray array;
    array.reserve(4);
    append(array, {1.f, 2.f, 3.f, 4.f});
    std::set<const Particle*> records;
    for (const Particle& particle : array)
        records.insert(&particle);

    EXPECT_EQ(sweepAway(array, {2.f, 3.f}), (std::vector<std::size_t>{0, 1})) << "positions count the kept ones";
    EXPECT_EQ(namesOf(array), (std::vector<float>{1.f, 4.f}));
    EXPECT_EQ(array.getSpareCount(), 2u);

    append(array, {5.f, 6.f});
    EXPECT_EQ(namesOf(array), (std::vector<float>{1.f, 4.f, 5.f, 6.f})) << "new ones after the old";
    EXPECT_EQ(array.getSpareCount(), 0u);
    for (std::size_t i = 0; i < array.size(); ++i)
        EXPECT_EQ(records.count(&array[i]), 1u) << "particle " << i << " lives in one of the first records";
}

TEST(ParticleArrayTest, AppendingPastTheReserveGrowsAndKeepsTheParticles)
{
    ParticleArray array;
    array.reserve(2);
    append(array, {1.f, 2.f, 3.f});
    EXPECT_EQ(namesOf(array), (std::vector<float>{1.f, 2.f, 3.f}));
    EXPECT_GE(array.getSpareCount(), 1u) << "grown by more than one record";

    const std::size_t records = array.size() + array.getSpareCount();
    array.reserve(1);
    EXPECT_EQ(array.size() + array.getSpareCount(), records) << "a smaller reserve gives nothing back";
    EXPECT_EQ(array.at(2).life, 3.f);
    EXPECT_THROW(array.at(3), std::out_of_range);
}
} // namespace
