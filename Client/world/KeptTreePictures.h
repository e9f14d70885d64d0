#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

#include <string>
#include <vector>

namespace irr
{
namespace scene
{
class TreeSceneNode;
} // namespace scene
} // namespace irr

// The trees of the last map that took pictures, kept when its scene is cleared, so the next
// join of the same map file hands each new tree the pictures of the tree it replaces (the
// same design and seed at the same place, lit by the same scene) instead of rendering,
// reading back and shrinking three shots per tree again. One map's worth at most: keeping
// another map's trees lets go of these, with their pictures. The pictures belong to one
// video driver: the owner forgets them before the device goes.
// Main thread only.
class KeptTreePictures
{
public:
    // Moves the pictures of the kept tree at this index to `tree` when they were kept under
    // this key and that tree is the same one; false otherwise (the caller takes pictures).
    bool handTo(const std::string& key, size_t index, irr::scene::TreeSceneNode& tree) const;
    // Keeps the trees under the key (empty: keeps none), letting go of those kept before.
    void keep(const std::string& key, std::vector<EngineRef<irr::scene::TreeSceneNode>> trees);
    void forget();

    size_t getTreeCount() const { return trees.size(); }

private:
    std::string key;
    std::vector<EngineRef<irr::scene::TreeSceneNode>> trees;
};
