/*
 * Draws an animated mesh at the detail level chosen for the camera's distance, while an engine
 * animated-mesh node (the animator) plays the animation. The animator is held by reference but
 * kept out of the child list. OnRegisterSceneNode picks the level once per frame into DrawnLevel.
 * At level 0 the animator registers and renders itself; otherwise this node registers itself and
 * the animator's children, and render draws the reduced mesh with the materials getMaterial
 * returns. OnAnimate and updateAbsolutePosition reach the animator by hand.
 */
#include "scene/AnimatedLODSceneNode.h"

#include "scene/LODSceneNode.h"
#include "scene/NodeCopy.h"

namespace irr
{
namespace scene
{

AnimatedLODSceneNode::AnimatedLODSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, ISceneManager* sceneManager,
                                           f32 reduction, const core::vector3df& position,
                                           const core::vector3df& rotation, const core::vector3df& scale,
                                           const core::array<f32>& distances)
    : AnimatorForwardingSceneNode(parent, lodSceneManager(parent, sceneManager), position, rotation, scale),
      Box(-1, -1, -1, 1, 1, 1), Levels(distances, reduction), PassCount(0), DrawnLevel(0)
{
    // setMesh creates the animator and builds the reduced levels; after a null mesh neither exists
    // and the node draws nothing.
    setMesh(mesh);
    setAutomaticCulling(EAC_FRUSTUM_BOX);
}

AnimatedLODSceneNode::~AnimatedLODSceneNode()
{
    if (Animator)
    {
        // Back into the list for a moment so the engine clears its parent pointer: a joint
        // held elsewhere must not lead to a node that is gone.
        Children.push_back(Animator);
        // removeChild finds it in the list, clears its parent and drops the reference this node
        // held.
        ISceneNode::removeChild(Animator);
    }
}

void AnimatedLODSceneNode::createAnimator(IAnimatedMesh* mesh)
{
    // Added as a child, so the child reference holds it; erasing it from the list below keeps that
    // reference with this node until the destructor.
    Animator = SceneManager->addAnimatedMeshSceneNode(mesh, this, -1);
    if (!Animator)
        return;
    // Parented here so its joints and shadow follow this node, but kept out of the child
    // list: the scene graph, removeAll() and cloning never see it, and this node decides
    // each frame whether it draws.
    core::list<ISceneNode*>::Iterator it = Children.begin();
    for (; it != Children.end(); ++it)
    {
        if (*it == Animator)
        {
            Children.erase(it);
            break;
        }
    }
    Animator->setAutomaticCulling(EAC_FRUSTUM_BOX);
}

void AnimatedLODSceneNode::setMesh(IAnimatedMesh* mesh)
{
    // The same base mesh again changes nothing, so the levels are not rebuilt.
    if (!mesh || mesh == Levels.getBase())
        return;
    if (Animator)
        Animator->setMesh(mesh);
    else
        createAnimator(mesh);
    Box = mesh->getBoundingBox();
    Levels.setMesh(mesh, SceneManager);
}

u32 AnimatedLODSceneNode::getCurrentLevel() const
{
    return Levels.chooseLevelFor(*this, *SceneManager);
}

void AnimatedLODSceneNode::OnRegisterSceneNode()
{
    if (!IsVisible)
        return;
    // Reset each frame so the shadow volume is updated on the first render only.
    PassCount = 0;
    // Chosen once here, so every render pass of this frame draws the same level.
    DrawnLevel = getCurrentLevel();
    if (Animator && Levels.getBase())
    {
        if (DrawnLevel == 0)
            Animator->OnRegisterSceneNode();
        else
            registerReducedLevel();
    }
    ISceneNode::OnRegisterSceneNode();
}

// This node draws the reduced level; the animator's children (joints with whatever hangs
// on them, the shadow volume) are registered as if the animator had been.
void AnimatedLODSceneNode::registerReducedLevel()
{
    registerForMaterialPasses(*this, *SceneManager);
    const core::list<ISceneNode*>& children = Animator->getChildren();
    for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
        (*it)->OnRegisterSceneNode();
}

void AnimatedLODSceneNode::OnAnimate(u32 timeMs)
{
    if (!IsVisible)
        return;
    ISceneNode::OnAnimate(timeMs);
    // Called by hand, because the engine animates only the child list, which leaves out the
    // animator.
    if (Animator)
        Animator->OnAnimate(timeMs);
}

void AnimatedLODSceneNode::updateAbsolutePosition()
{
    ISceneNode::updateAbsolutePosition();
    if (Animator)
        Animator->updateAbsolutePosition();
}

void AnimatedLODSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!Animator || !Levels.getBase() || !driver || !SceneManager->getActiveCamera())
        return;
    if (DrawnLevel == 0)
    {
        Animator->render();
        return;
    }
    ++PassCount;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    // A node with both solid and transparent materials renders twice per frame, but its shadow is
    // updated once.
    if (Shadow && PassCount == 1)
        Shadow->updateShadowVolumes();
    IMesh* level = Levels.getLevel(DrawnLevel);
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
    const u32 count = core::min_(level->getMeshBufferCount(), getMaterialCount());
    for (u32 i = 0; i < count; ++i)
    {
        IMeshBuffer* buffer = level->getMeshBuffer(i);
        const video::SMaterial& material = getMaterial(i);
        // Each pass draws only the buffers whose material belongs to it, so a mixed mesh is split
        // between the solid and transparent passes.
        if (!buffer || isTransparentMaterial(driver, material) != transparentPass)
            continue;
        driver->setMaterial(material);
        driver->drawMeshBuffer(buffer);
    }
}

IShadowVolumeSceneNode* AnimatedLODSceneNode::addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id,
                                                                       bool zfailmethod, f32 infinity)
{
    // Shadow volumes need the stencil buffer, so without it no shadow is made.
    if (!Animator || !SceneManager->getVideoDriver()->queryFeature(video::EVDF_STENCIL_BUFFER))
        return nullptr;
    if (Shadow)
    {
        // Replaced, not kept alongside: one node casts one shadow.
        Shadow->remove();
        Shadow.reset();
    }
    Shadow = shareRef(
        Animator->addShadowVolumeSceneNode(shadowMesh ? shadowMesh : Levels.getBase(), id, zfailmethod, infinity));
    return Shadow.get();
}

ISceneNode* AnimatedLODSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    return cloneWith(*this, newParent, newManager, [this](ISceneNode* parent, ISceneManager* manager) {
        // The constructor takes only the mesh, reduction, distances and placement; the materials,
        // animation speed, loop mode and frame range are copied after it.
        auto* node = new AnimatedLODSceneNode(getMesh(), parent, manager, Levels.getReduction(), RelativeTranslation,
                                              RelativeRotation, RelativeScale, Levels.getDistances());
        node->cloneMembers(this, manager);
        for (u32 i = 0; i < getMaterialCount() && i < node->getMaterialCount(); ++i)
            node->getMaterial(i) = getMaterial(i);
        node->setAnimationSpeed(getAnimationSpeed());
        node->setLoopMode(getLoopMode());
        node->setFrameLoop(getStartFrame(), getEndFrame());
        return node;
    });
}

} // namespace scene
} // namespace irr
