#pragma once

#include "Canvas.h"

namespace mediagen
{

// Textures of the models this generator builds (not the tank-set paint, which has its
// own module): burnt husks, kits, the hangar, foliage cards and tree leaves/bark.
Canvas destroyedTexture(unsigned seed);
Canvas projectileTexture();
Canvas mineTexture();
Canvas nightVisionTexture();
Canvas radarJammerTexture();
Canvas hangarFloorTexture();
Canvas hangarWallTexture();
Canvas hangarMetalTexture(float r, float g, float b);
Canvas hazardStripeTexture();
Canvas lampTexture();
// Foliage card textures: white-ish shapes with alpha, tinted by vertex colour in game.
Canvas grassTexture(unsigned seed, bool flowers);
Canvas bushTexture();
Canvas reedsTexture();
Canvas barkTexture();
// A clump of leaves for one billboard; `shape` 0 broad, 1 small round, 2 needles,
// 3 long narrow, 4 lobed.
Canvas leafTexture(int shape, Color base);
Canvas rockTexture(unsigned seed, Color tint);

} // namespace mediagen
