// The trees' share of the wind: their leaves sway with the opaque wind material.
#include "view/View.h"

#include "scene/CBillboardGroupSceneNode.h"
#include "scene/TreeSceneNode.h"

void View::applyWindMaterialsToTrees()
{
    if (!sceneManager)
        return;
    irr::core::array<irr::scene::ISceneNode*> trees;
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_TREE, trees, sceneManager->getRootSceneNode());
    for (irr::u32 i = 0; i < trees.size(); ++i)
    {
        // The static_cast requires every ESNT_TREE node to be a TreeSceneNode.
        irr::scene::CBillboardGroupSceneNode* leaves = static_cast<irr::scene::TreeSceneNode*>(trees[i])->getLeafNode();
        // A tree without leaves keeps its materials untouched.
        if (!leaves)
            continue;
        for (irr::u32 m = 0; m < leaves->getMaterialCount(); ++m)
            leaves->getMaterial(m).MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(windOpaqueMaterial);
    }
}
