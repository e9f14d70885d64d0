#pragma once

#include "view/particles/Particle.h"

#include <cstddef>
#include <vector>

namespace irr
{
namespace scene
{
namespace particle
{

// The particle records of one drawer in one block, recycled by slot: the live particles are a
// list of slots in creation order (the order their quads are drawn in), the dead ones' slots
// wait for the emitter. Dropping a dead particle moves slot numbers, not records, and no record
// is a heap object of its own, so a warm effect allocates nothing.
class ParticleArray
{
public:
    // Visits the live particles in creation order.
    class ConstIterator
    {
    public:
        ConstIterator(const ParticleArray& array, std::size_t position) : Array(&array), Position(position) {}
        const Particle& operator*() const { return (*Array)[Position]; }
        ConstIterator& operator++()
        {
            ++Position;
            return *this;
        }
        bool operator!=(const ConstIterator& other) const { return Position != other.Position; }

    private:
        const ParticleArray* Array;
        std::size_t Position;
    };

    std::size_t size() const { return Order.size(); }
    bool empty() const { return Order.empty(); }
    // The i-th live particle in creation order.
    const Particle& operator[](std::size_t i) const { return Records[Order[i]]; }
    const Particle& at(std::size_t i) const { return Records[Order.at(i)]; }
    ConstIterator begin() const { return ConstIterator(*this, 0); }
    ConstIterator end() const { return ConstIterator(*this, Order.size()); }
    // Records waiting for reuse.
    std::size_t getSpareCount() const { return Spare.size(); }

    // Room for n particles, live and spare; never shrinks.
    void reserve(std::size_t n);
    // A record appended to the live ones: a spare one, else a new one. Its fields are those
    // of its last particle: the caller writes them all.
    Particle& append();
    // Visits the live particles in order with keep(particle, position), position counting the
    // kept ones from 0; those it returns false for give their records back.
    template <class Keep>
    void sweep(Keep&& keep);

private:
    std::vector<Particle> Records;
    std::vector<u32> Order; // slots of the live particles
    std::vector<u32> Spare; // slots of the dead, the last one reused first
};

template <class Keep>
void ParticleArray::sweep(Keep&& keep)
{
    Particle* const records = Records.data();
    u32* const order = Order.data();
    const std::size_t count = Order.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const u32 slot = order[i];
        if (keep(records[slot], kept))
            order[kept++] = slot;
        else
            Spare.push_back(slot);
    }
    Order.resize(kept);
}

} // namespace particle
} // namespace scene
} // namespace irr
