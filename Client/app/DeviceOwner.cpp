/*
 * Manages the engine device's life: open ends any current device, has the maker build a new one
 * for the receiver, then makes fresh caches bound to it. end clears the GUI, scene and textures,
 * closes the window, then drops the caches before the device. renew reopens for the remembered
 * receiver, and lease hands out borrowed pointers.
 */
#include "app/DeviceOwner.h"

#include "core/ScopedSettings.h"

#include <IGUIEnvironment.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

DeviceOwner::DeviceOwner(Maker maker) : maker(std::move(maker)) {}

DeviceOwner::~DeviceOwner()
{
    end();
}

CreatedDevice DeviceOwner::makeFromSettings(irr::IEventReceiver* receiver)
{
    ScopedSettings settings;
    // Settings that cannot be opened give an empty result, so open returns false.
    if (!settings)
        return CreatedDevice{};
    return createDevice(settings.get(), receiver);
}

bool DeviceOwner::open(irr::IEventReceiver* eventReceiver)
{
    // Runs even if the new device then fails, leaving no device.
    end();
    receiver = eventReceiver;
    CreatedDevice created = maker(receiver);
    if (!created.device)
        return false;
    device = std::move(created.device);
    frameRateLimit = created.frameRateLimit;
    collisionModels = adoptRef(new CollisionModelStore());
    particleBuffers = adoptRef(new irr::scene::particle::ParticleBufferPool());
    shaderMaterials = adoptRef(new ShaderMaterials(device->getVideoDriver()));
    return true;
}

void DeviceOwner::end()
{
    if (!device)
        return;
    // The scene's nodes give their particle buffers back and let the meshes go before the
    // caches do; closed and run once more, the window really goes with the device.
    device->getGUIEnvironment()->clear();
    device->getSceneManager()->clear();
    device->getVideoDriver()->removeAllTextures();
    device->closeDevice();
    device->run();
    // The caches go first, while the device they were built on still exists.
    shaderMaterials.reset();
    particleBuffers.reset();
    collisionModels.reset();
    device.reset();
    frameRateLimit = 0.0;
}

DeviceLease DeviceOwner::renew()
{
    // open's result is not checked here: a failed reopen yields the empty lease below.
    open(receiver);
    return lease();
}

DeviceLease DeviceOwner::lease() const
{
    if (!device)
        return DeviceLease{};
    return DeviceLease{device.get(), DeviceCaches{collisionModels.get(), shaderMaterials.get()}, particleBuffers.get()};
}
