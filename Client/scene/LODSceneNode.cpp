/*
 * Draws a static model through its level-of-detail meshes. The constructor and setMesh copy the
 * model's bounding box and materials and hand the mesh to LODLevels; OnRegisterSceneNode enters
 * the node in the passes its materials need; render then draws, in each pass, the buffers of the
 * current level whose material belongs to that pass. Materials are indexed by buffer number, so
 * buffer i of every level uses the model's material i.
 */
#include "scene/LODSceneNode.h"

namespace irr
{
namespace scene
{

ISceneManager* lodSceneManager(ISceneNode* parent, ISceneManager* sceneManager)
{
    // A manager that is given wins over the parent's; with neither the result is null.
    if (sceneManager)
        return sceneManager;
    return parent ? parent->getSceneManager() : nullptr;
}

LODSceneNode::LODSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* sceneManager, f32 reduction,
                           const core::vector3df& position, const core::vector3df& rotation,
                           const core::vector3df& scale, const core::array<f32>& distances)
    : IMeshSceneNode(parent, lodSceneManager(parent, sceneManager), -1, position, rotation, scale),
      Box(-1, -1, -1, 1, 1, 1), Levels(distances, reduction)
{
    setMesh(mesh);
    setAutomaticCulling(EAC_FRUSTUM_BOX);
}

void LODSceneNode::setMesh(IMesh* mesh)
{
    if (!mesh || mesh == Levels.getBase())
        return;
    Box = mesh->getBoundingBox();
    // The materials are rebuilt from the new model's buffers; a null buffer gets a default
    // material so material indices still match buffer numbers.
    Materials.clear();
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
    {
        IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        Materials.push_back(buffer ? buffer->getMaterial() : video::SMaterial());
    }
    Levels.setMesh(mesh, SceneManager);
}

video::SMaterial& LODSceneNode::getMaterial(u32 i)
{
    if (i < Materials.size())
        return Materials[i];
    // Reset on every out-of-range call, so writes made through an earlier call never carry over.
    OutOfRangeMaterial = video::SMaterial();
    return OutOfRangeMaterial;
}

IShadowVolumeSceneNode* LODSceneNode::addShadowVolumeSceneNode(const IMesh*, s32, bool, f32)
{
    // This node never makes a shadow volume, whatever the arguments.
    return nullptr;
}

u32 LODSceneNode::getCurrentLevel() const
{
    return Levels.chooseLevelFor(*this, *SceneManager);
}

void LODSceneNode::OnRegisterSceneNode()
{
    // An invisible node registers neither itself nor its children.
    if (!IsVisible)
        return;
    registerForMaterialPasses(*this, *SceneManager);
    ISceneNode::OnRegisterSceneNode();
}

void LODSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    // With no active camera the node draws nothing, rather than falling back to level 0.
    if (!Levels.getBase() || !driver || !SceneManager->getActiveCamera())
        return;
    IMesh* level = Levels.getLevel(getCurrentLevel());
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    // render runs once for each pass the node registered in, so each buffer is drawn only in the
    // pass its material's transparency selects.
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
    // Bounded by both counts, so when a level has more buffers than there are materials, only the
    // first buffers are drawn.
    for (u32 i = 0; i < level->getMeshBufferCount() && i < Materials.size(); ++i)
    {
        IMeshBuffer* buffer = level->getMeshBuffer(i);
        if (!buffer || isTransparentMaterial(driver, Materials[i]) != transparentPass)
            continue;
        driver->setMaterial(Materials[i]);
        driver->drawMeshBuffer(buffer);
    }
}

} // namespace scene
} // namespace irr
