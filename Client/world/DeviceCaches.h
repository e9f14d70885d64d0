#pragma once

class CollisionModelStore;
class ShaderMaterials;

// The caches of one engine device that the World and its tanks use, as the device owner
// lends them: they end with that device, and a new device comes with new ones.
struct DeviceCaches
{
    CollisionModelStore* collisionModels = nullptr;
    ShaderMaterials* shaderMaterials = nullptr;
};
