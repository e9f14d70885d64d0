#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// The scene set up for taking a tree's pictures, for as long as this object lives: a
// camera of its own looks at the tree from the side, and every visible node of the kinds
// that would stand in the picture (clouds, plants, trees, water, terrain, sky, models,
// billboards) is hidden, the tree itself too. Afterwards the camera that was active is
// active again, the stage's camera is gone, and exactly the hidden nodes are shown again;
// so are the trees that were hidden already.
class TreeImposterStage
{
public:
    TreeImposterStage(ISceneNode& tree, ISceneManager& manager);
    ~TreeImposterStage();
    TreeImposterStage(const TreeImposterStage&) = delete;
    TreeImposterStage& operator=(const TreeImposterStage&) = delete;

private:
    ICameraSceneNode* addCamera(ISceneNode& tree);
    void hideOtherNodes();

    ISceneManager& Manager;
    EngineRef<ICameraSceneNode> KeptCamera;
    ICameraSceneNode* Camera;
    core::array<ISceneNode*> Hidden;
    core::array<ISceneNode*> InvisibleTrees;
};

} // namespace scene
} // namespace irr
