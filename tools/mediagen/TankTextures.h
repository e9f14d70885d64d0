#pragma once

#include "Canvas.h"
#include "MediaRegistry.h"

namespace mediagen
{

constexpr int camouflageCount = 9;

// One of the nine tileable camouflage patterns (0 woodland, 1 desert, 2 winter, 3 urban,
// 4 digital, 5 tiger, 6 navy, 7 crimson, 8 olive drab), `size` pixels square.
Canvas camouflagePattern(int index, int size);

// The textures of media/models/tank_parts_i/ for the three part sets: camouflages, the
// hull normal map, tracks, wheels and the secondary gun (diffuse + normal map each).
void registerTankTextures(MediaRegistry& registry);

} // namespace mediagen
