// The wind materials on the vegetation patches of a loaded map.
#include "view/View.h"

#include "scene/VegetationPatchSceneNode.h"

#include <irrlicht.h>

// Every patch starts opaque with the wind material; it switches to the blended one itself
// while it fades out with the distance.
void View::applyWindMaterialsToVegetationPatches()
{
    if (!sceneManager)
        return;
    irr::core::array<irr::scene::ISceneNode*> nodes;
    sceneManager->getSceneNodesFromType(irr::scene::VegetationPatchSceneNode::Type, nodes,
                                        sceneManager->getRootSceneNode());
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        auto* patch = static_cast<irr::scene::VegetationPatchSceneNode*>(nodes[i]);
        patch->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(windOpaqueMaterial));
        patch->OpaqueMaterialType = windOpaqueMaterial;
        patch->FadeMaterialType = windBlendedMaterial;
    }
}
