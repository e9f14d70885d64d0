/*
 * Registers all effect textures by passing the registry to the particle, weather, surface and tank
 * parts in that order.
 */
#include "EffectTextures.h"

#include "TankTextures.h"

namespace mediagen
{

void registerEffectTextures(MediaRegistry& registry)
{
    registerParticleTextures(registry);
    registerWeatherTextures(registry);
    registerSurfaceTextures(registry);
    registerTankTextures(registry);
}

} // namespace mediagen
