#include "view/particles/ParticleArray.h"

namespace irr
{
namespace scene
{
namespace particle
{

void ParticleArray::reserve(std::size_t n)
{
    if (Records.size() >= n)
        return;
    Records.reserve(n);
    // Every slot can be live or spare at once: the sweep then never allocates.
    Order.reserve(n);
    Spare.reserve(n);
    // The lowest new slot on top, so that records fill the block from its start.
    for (std::size_t slot = n; slot-- > Records.size();)
        Spare.push_back(static_cast<u32>(slot));
    Records.resize(n);
}

Particle& ParticleArray::append()
{
    if (Spare.empty())
        reserve(Records.size() < 8 ? 8 : 2 * Records.size());
    const u32 slot = Spare.back();
    Spare.pop_back();
    Order.push_back(slot);
    return Records[slot];
}

} // namespace particle
} // namespace scene
} // namespace irr
