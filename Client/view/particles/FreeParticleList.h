#pragma once

#include "core/EngineRef.h"
#include "view/particles/Particle.h"

#include <cstddef>
#include <vector>

namespace irr
{
namespace scene
{
namespace particle
{

// The records a drawer keeps for reuse: taken from the front, dead ones put at the end.
// A vector with a moving head rather than a linked list, so that handing records back and
// forth allocates nothing once the drawer has grown. Holds one reference per record.
class FreeParticleList
{
public:
    FreeParticleList() = default;
    FreeParticleList(const FreeParticleList&) = delete;
    FreeParticleList& operator=(const FreeParticleList&) = delete;

    bool empty() const { return head == records.size(); }
    std::size_t size() const { return records.size() - head; }
    // Takes over the caller's reference.
    void pushBack(Particle* particle) { records.push_back(adoptRef(particle)); }
    // Hands the front record's reference to the caller; null when empty.
    Particle* popFront();

private:
    std::vector<EngineRef<Particle>> records; // those before head are empty
    std::size_t head = 0;
};

} // namespace particle
} // namespace scene
} // namespace irr
