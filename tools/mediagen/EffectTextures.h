#pragma once

#include "MediaRegistry.h"

namespace mediagen
{

// The parts of registerEffectTextures.
void registerParticleTextures(MediaRegistry& registry); // explosion atlas, head-light glow
void registerWeatherTextures(MediaRegistry& registry); // rain, snow, sun, flare strip
void registerSurfaceTextures(MediaRegistry& registry); // decals, water, the power-up crate

} // namespace mediagen
