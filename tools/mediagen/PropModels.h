#pragma once

#include "B3DWriter.h"

#include <string>

namespace mediagen
{

// Small closed shell along +Z (projectile.png).
void buildProjectile(B3DWriter& model);
void buildMine(B3DWriter& model);
void buildNightVision(B3DWriter& model);
void buildRadarJammer(B3DWriter& model);
// Crate whose every face shows the whole texture once (POWERUP.JPG).
void buildPowerupCrate(B3DWriter& model);
// The workshop room: floor at -4.8 under the preview tank's path; joints "camera",
// "tank", "end_pos", "tank_parts".
void buildHangar(B3DWriter& model);
// A foliage model of crossed cards (one material, at most 12 vertices).
void buildFoliage(B3DWriter& model, const std::string& texture, float width, float height, int cards);
// A closed, lumpy boulder about `size` across (texture next to the model).
void buildRock(B3DWriter& model, const std::string& texture, float size, unsigned seed);

} // namespace mediagen
