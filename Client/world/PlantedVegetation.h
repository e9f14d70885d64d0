#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

#include <string>
#include <vector>

// The vegetation patch nodes of the last map planted, kept when its scene is cleared, so the
// next join of the same map file at the same quality puts them back instead of planting
// anew (reading the image, a height, normal and colour query per plant, a mesh copy and a
// batch addition per plant). One map's worth at most: keeping another map's planting lets
// go of this one. The nodes borrow the catalogue's groups and were built on one scene
// manager: the owner forgets them before either goes (a new catalogue, a new device).
// Main thread only.
class PlantedVegetation
{
public:
    // Keeps the nodes under the key (empty: keeps nothing), letting go of those kept before.
    void keep(const std::string& key, std::vector<EngineRef<irr::scene::ISceneNode>> nodes);
    // Puts the kept nodes under the root when they were kept under this key; how many (0:
    // none kept under it, the caller plants).
    int restore(const std::string& key, irr::scene::ISceneNode* root) const;
    void forget();

    const std::string& getKey() const { return key; }
    size_t getNodeCount() const { return nodes.size(); }

private:
    std::string key;
    std::vector<EngineRef<irr::scene::ISceneNode>> nodes;
};
