/*
 * Keeps one key's tree nodes and hands their pictures to new trees that match, by position in the
 * list.
 */
#include "world/KeptTreePictures.h"

#include "scene/TreeSceneNode.h"

bool KeptTreePictures::handTo(const std::string& treesKey, size_t index, irr::scene::TreeSceneNode& tree) const
{
    // An empty key never matches, even after keep was called with one.
    if (treesKey.empty() || treesKey != key || index >= trees.size())
        return false;
    irr::scene::TreeSceneNode& kept = *trees[index];
    const bool same = kept.getTreeDesign() == tree.getTreeDesign() && kept.getSeed() == tree.getSeed() &&
                      kept.getAbsoluteTransformation() == tree.getAbsoluteTransformation();
    // Even a match fails when takeImpostersFrom refuses; the caller then takes pictures.
    return same && tree.takeImpostersFrom(kept);
}

void KeptTreePictures::keep(const std::string& treesKey, std::vector<EngineRef<irr::scene::TreeSceneNode>> kept)
{
    forget();
    if (treesKey.empty())
        return;
    key = treesKey;
    trees = std::move(kept);
}

void KeptTreePictures::forget()
{
    key.clear();
    trees.clear();
}
