#pragma once

#include "world/TankPart.h"

#include <irrString.h>
#include <irrTypes.h>

#include <memory>
#include <vector>

// One entry of the part catalogue: the template part (never placed in the scene) with its
// asset paths, sound paths, the values the workshop shows and its cost in points.
struct PartInfo
{
    std::unique_ptr<TankPart> part; // null only for the entry that stands for no secondary weapon
    irr::core::stringc modelPath;
    irr::core::stringc collisionModelPath;
    irr::core::stringc destroyedModelPath;
    irr::core::stringc iconPath;
    std::vector<irr::core::stringc> soundPaths;
    irr::u32 mass = 0; // kg
    irr::u32 topSpeed = 0; // km/h
    irr::core::stringw description;
    irr::u32 cost = 0; // points
};
