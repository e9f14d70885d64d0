#pragma once

#include <irrlicht.h>

#include <vector>

struct VegetationGroup;

// The plants of one square patch of a map, per vegetation group: filled by the placement
// from the vegetation map or by the vegetation cache, then handed to the patch nodes.
// The lists at index i belong to groups[i].
struct VegetationPatch
{
    std::vector<const VegetationGroup*> groups; // the loader's catalogue holds them
    std::vector<std::vector<irr::core::vector3df>> positions;
    std::vector<std::vector<irr::core::vector3df>> normals;
    std::vector<std::vector<irr::video::SColor>> colors; // empty for groups without ground colour

    // The index of the group in this patch, appended with empty lists when absent.
    size_t indexOf(const VegetationGroup* group)
    {
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i] == group)
                return i;
        groups.push_back(group);
        positions.emplace_back();
        normals.emplace_back();
        colors.emplace_back();
        return groups.size() - 1;
    }
};
