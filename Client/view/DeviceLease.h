#pragma once

#include "world/DeviceCaches.h"

namespace irr
{
class IrrlichtDevice;
namespace scene::particle
{
class ParticleBufferPool;
}
} // namespace irr

// The engine device as its owner lends it to the View, with the caches that end with it:
// all borrowed, all gone together when the owner ends the device. A lease without a device
// stands for a creation that failed. For a cache left out (tests) the user makes its own
// or goes without (the particle drawers then keep no pool).
struct DeviceLease
{
    DeviceLease() = default;
    explicit DeviceLease(irr::IrrlichtDevice* device, DeviceCaches caches = {},
                         irr::scene::particle::ParticleBufferPool* particleBuffers = nullptr)
        : device(device), caches(caches), particleBuffers(particleBuffers)
    {
    }

    irr::IrrlichtDevice* device = nullptr;
    DeviceCaches caches;
    irr::scene::particle::ParticleBufferPool* particleBuffers = nullptr;
};
