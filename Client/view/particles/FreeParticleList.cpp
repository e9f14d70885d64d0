#include "view/particles/FreeParticleList.h"

namespace irr
{
namespace scene
{
namespace particle
{

Particle* FreeParticleList::popFront()
{
    if (empty())
        return nullptr;
    Particle* front = records[head++].release();
    // Closing the gap once it is half the storage keeps the vector's capacity, so the
    // steady state neither allocates nor copies more than the records handed back.
    if (head == records.size())
    {
        records.clear();
        head = 0;
    }
    else if (head * 2 >= records.size())
    {
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
    return front;
}

} // namespace particle
} // namespace scene
} // namespace irr
