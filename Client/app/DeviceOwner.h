#pragma once

#include "app/DeviceFactory.h"
#include "core/EngineRef.h"
#include "scene/ShaderMaterials.h"
#include "view/DeviceLease.h"
#include "view/particles/ParticleBufferPool.h"
#include "world/CollisionModelStore.h"

#include <functional>

namespace irr
{
class IEventReceiver;
}

// The one owner of the engine device: it makes the device (through the device factory),
// holds it and ends it, and with it everything that must not outlive it: the tank parts'
// collision models (their meshes are the device's mesh cache's), the particle drawers'
// mesh-buffer pool and the compiled shader materials (their numbers are the driver's).
// Everything else borrows the device and the caches as a DeviceLease, handed out by the
// application's wiring. A device restart ends the device with its caches and makes a new
// one with new caches for the same event receiver; it runs only between frames (see
// View::restartDeviceIfRequested). Main thread only.
class DeviceOwner
{
public:
    // Makes a device for the event receiver; the program's reads the settings file.
    using Maker = std::function<CreatedDevice(irr::IEventReceiver* receiver)>;

    explicit DeviceOwner(Maker maker = makeFromSettings);
    // Ends the device, if any.
    ~DeviceOwner();
    DeviceOwner(const DeviceOwner&) = delete;
    DeviceOwner& operator=(const DeviceOwner&) = delete;

    // Ends the current device, then makes one for the receiver with new caches; false
    // when it could not be made (there is no device then).
    bool open(irr::IEventReceiver* receiver);
    // Clears the scene, the GUI and the textures, closes the window and lets the device
    // and its caches go. Nothing happens without a device.
    void end();
    // A device restart: the device ends and a new one is made for the same receiver.
    DeviceLease renew();

    // The device and its caches as the others borrow them (no device: an empty lease).
    DeviceLease lease() const;
    irr::IrrlichtDevice* getDevice() const { return device.get(); }
    // The frames per second the frame loop may draw at most on this device (0: no limit).
    double getFrameRateLimit() const { return frameRateLimit; }

    // The program's maker: createDevice with the open settings file.
    static CreatedDevice makeFromSettings(irr::IEventReceiver* receiver);

private:
    Maker maker;
    irr::IEventReceiver* receiver = nullptr;
    EngineRef<irr::IrrlichtDevice> device;
    double frameRateLimit = 0.0;
    EngineRef<CollisionModelStore> collisionModels;
    EngineRef<irr::scene::particle::ParticleBufferPool> particleBuffers;
    EngineRef<ShaderMaterials> shaderMaterials;
};
