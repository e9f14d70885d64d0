#pragma once

#include <irrlicht.h>

#include <memory>
#include <vector>

// One kind of plant of the vegetation catalogue: a model drawn with its texture, how often
// it is chosen among its group's kinds, and its scale range.
struct VegetationEntry
{
    irr::scene::IAnimatedMesh* mesh = nullptr; // the engine's mesh cache holds it; null when it did not load
    irr::core::vector3df minScale{1.f, 1.f, 1.f};
    irr::core::vector3df maxScale{1.f, 1.f, 1.f};
    irr::video::ITexture* texture = nullptr; // the driver's texture cache holds it
    irr::s32 rarity = 1;
    bool disableGroundColor = false;
};

// The plants that grow where a vegetation map pixel has the group's key colour.
struct VegetationGroup
{
    irr::u32 color = 0xFFFFFFFF; // ARGB key, alpha 255
    irr::s32 density = 1; // planting pattern, 1..5
    std::vector<std::unique_ptr<VegetationEntry>> entries;
    irr::video::SColor minVertexColor{255, 255, 255, 255};
    irr::video::SColor maxVertexColor{255, 255, 255, 255};
    bool useGroundColor = false;
};
