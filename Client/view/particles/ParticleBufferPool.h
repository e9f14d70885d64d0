#pragma once

#include "core/EngineRef.h"

#include <CMeshBuffer.h>
#include <IReferenceCounted.h>

#include <cstddef>
#include <vector>

namespace irr
{
namespace scene
{
namespace particle
{

// Mesh buffers of dead particle drawers, waiting for the next drawers: taken from the front,
// given back at the end, so effects made one after another reuse buffers that already grew.
// At most kMaxWaiting wait; a buffer given back past that is freed, so a burst of effects
// (a server's flood of shells, each with its trail and muzzle flash) does not keep its
// buffers for the device's life.
// One pool per engine device (the device owner holds it, and it ends with the device);
// reference counted, since every drawer holds the pool it gives its buffer back to. Main
// thread only.
class ParticleBufferPool : public virtual IReferenceCounted
{
public:
    // More than the drawers of a busy fight's effects that end before the next ones start.
    static constexpr size_t kMaxWaiting = 64;

    ParticleBufferPool() = default;
    ParticleBufferPool(const ParticleBufferPool&) = delete;
    ParticleBufferPool& operator=(const ParticleBufferPool&) = delete;

    // A waiting buffer, else a new one.
    EngineRef<SMeshBuffer> take();
    void giveBack(EngineRef<SMeshBuffer> buffer);
    u32 getWaitingCount() const { return static_cast<u32>(waiting.size()); }

private:
    std::vector<EngineRef<SMeshBuffer>> waiting;
};

} // namespace particle
} // namespace scene
} // namespace irr
