/*
 * Sets up and tears down the scene for photographing one tree, by scope. The constructor records
 * the active camera, adds and activates a side camera sized to the tree, then hides the visible
 * nodes of the listed kinds. The destructor undoes exactly these steps, so anything drawn while a
 * stage lives sees only the tree and nodes of other kinds.
 */
#include "scene/TreeImposterStage.h"

#include "scene/CCloudSceneNode.h"
#include "scene/RealisticWaterSceneNode.h"
#include "scene/TreeSceneNode.h"
#include "scene/VegetationPatchSceneNode.h"

namespace irr
{
namespace scene
{

namespace
{
// The kinds of node hidden while a tree's pictures are taken: the tree alone is drawn.
const ESCENE_NODE_TYPE kHiddenForImposters[] = {ESNT_CLOUD,         VegetationPatchSceneNode::Type,
                                                ESNT_TREE,          ESNT_REALISTIC_WATER,
                                                ESNT_TERRAIN,       ESNT_SKY_BOX,
                                                ESNT_ANIMATED_MESH, ESNT_MESH,
                                                ESNT_BILLBOARD};
} // namespace

// KeptCamera must be initialised before Camera, and the members are declared in that order,
// because adding the stage camera makes it the active one.
TreeImposterStage::TreeImposterStage(ISceneNode& tree, ISceneManager& manager)
    : Manager(manager), KeptCamera(shareRef(manager.getActiveCamera())), Camera(addCamera(tree))
{
    hideOtherNodes();
}

TreeImposterStage::~TreeImposterStage()
{
    Manager.setActiveCamera(KeptCamera.get());
    Camera->remove();
    for (u32 i = 0; i < Hidden.size(); ++i)
        Hidden[i]->setVisible(true);
    for (u32 i = 0; i < InvisibleTrees.size(); ++i)
        InvisibleTrees[i]->setVisible(true);
}

ICameraSceneNode* TreeImposterStage::addCamera(ISceneNode& tree)
{
    tree.updateAbsolutePosition();
    const core::vector3df origin = tree.getAbsolutePosition();
    const core::vector3df extent = tree.getBoundingBox().getExtent();
    const f32 w = extent.X, h = extent.Y, e = extent.Z;
    ICameraSceneNode* camera = Manager.addCameraSceneNode(Manager.getRootSceneNode(), core::vector3df(0.f, 0.f, 0.f),
                                                          core::vector3df(0.f, 0.f, 100.f), -1, true);
    // The camera stands as far out along +X as the tree is high, looking level at a point 2.5
    // above mid-height.
    const f32 middle = origin.Y + h / 2.f + 2.5f;
    camera->setPosition(core::vector3df(origin.X + h, middle, origin.Z));
    camera->setTarget(core::vector3df(origin.X, middle, origin.Z));
    camera->setNearValue(0.001f);
    camera->setFarValue(500.f);
    // Width over height, with one unit of margin on the wider horizontal side: extents 6 and 4
    // across and 10 high give 7 / 10 = 0.7.
    camera->setAspectRatio(core::max_(w + 1.f, e + 1.f) / h);
    camera->updateAbsolutePosition();
    return camera;
}

void TreeImposterStage::hideOtherNodes()
{
    for (ESCENE_NODE_TYPE type : kHiddenForImposters)
    {
        core::array<ISceneNode*> nodes;
        Manager.getSceneNodesFromType(type, nodes);
        for (u32 i = 0; i < nodes.size(); ++i)
        {
            // Trees that were already hidden are recorded apart so that the destructor shows them
            // as well; other already-hidden nodes stay hidden.
            if (nodes[i]->isVisible())
            {
                nodes[i]->setVisible(false);
                Hidden.push_back(nodes[i]);
            }
            else if (type == ESNT_TREE)
                InvisibleTrees.push_back(nodes[i]);
        }
    }
}

} // namespace scene
} // namespace irr
