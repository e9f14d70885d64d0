/*
 * Implements the particle scene node. When visible it registers for the automatic render pass.
 * OnAnimate measures the frame time, and render hands that time and the camera to each drawer,
 * merges the drawers' boxes into the node's box and draws them. Drawers are held by reference in
 * the order they were added. The add*Drawer helpers build one of three kinds on the node's buffer
 * pool and return a borrowed pointer. An enabled override material replaces every drawer's
 * material in getMaterial and is set on the driver before drawing.
 */
#include "view/particles/CParticleSystem.h"

#include "view/particles/CBillboardParticleDrawer.h"
#include "view/particles/COrientedParticleDrawer.h"
#include "view/particles/CTrailParticleDrawer.h"

#include <ISceneManager.h>
#include <IVideoDriver.h>

namespace irr
{
namespace scene
{

CParticleSystem::CParticleSystem(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                                 const core::vector3df& rotation, const core::vector3df& scale,
                                 particle::ParticleBufferPool* buffers)
    : IParticleSystem(parent, manager, id, position, rotation, scale), Buffers(shareRef(buffers))
{
#ifdef _DEBUG
    setDebugName("CParticleSystem");
#endif
}

void CParticleSystem::OnRegisterSceneNode()
{
    // A hidden node registers neither itself nor its children, so its drawers are neither updated
    // nor drawn.
    if (!IsVisible)
        return;
    SceneManager->registerNodeForRendering(this, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void CParticleSystem::OnAnimate(u32 timeMs)
{
    // The first call only records the time: a node's first frame moves nothing.
    if (LastTime != 0)
    {
        // A clock set back (a new device timer) gives no frame time rather than a wrapped one.
        FrameTime = Frozen || timeMs < LastTime ? 0.f : static_cast<f32>(timeMs - LastTime) / 1000.f;
        // The base call runs the animators and the children, so these too start only from the
        // node's second call.
        ISceneNode::OnAnimate(timeMs);
    }
    LastTime = timeMs;
}

void CParticleSystem::setFrozen(bool frozen)
{
    Frozen = frozen;
    // Zeroing here stops motion at the next render, even before OnAnimate runs again.
    if (frozen)
        FrameTime = 0.f;
}

void CParticleSystem::render()
{
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    for (std::size_t i = 0; i < Drawers.size(); ++i)
    {
        Drawers[i]->update(LocalSpace, camera, AbsoluteTransformation, LastTime, FrameTime);
        const core::aabbox3df& box = Drawers[i]->getBoundingBox();
        // The first drawer's box replaces the old one, so the node's box can shrink as the effect
        // dies down; later boxes only widen it. With no drawers the box keeps its last value, at
        // first the unit box around the origin.
        if (i == 0)
            Box = box;
        else
        {
            Box.addInternalPoint(box.MinEdge);
            Box.addInternalPoint(box.MaxEdge);
        }
    }

    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (OverrideEnabled)
        driver->setMaterial(OverrideMaterial);
    core::matrix4 world;
    // Local-space particles are stored relative to the node, so the world matrix is only a
    // translation to the node's absolute position, leaving out its rotation and scale. World-space
    // particles already hold world coordinates and get the identity.
    if (LocalSpace)
        world.setTranslation(getAbsolutePosition());
    driver->setTransform(video::ETS_WORLD, world);
    for (const EngineRef<particle::IParticleDrawer>& drawer : Drawers)
        drawer->render(world, driver, OverrideEnabled);
}

video::SMaterial& CParticleSystem::getMaterial(u32 index)
{
    if (OverrideEnabled)
        return OverrideMaterial;
    if (index < Drawers.size())
        return Drawers[index]->getMaterial();
    // Past the last drawer a shared static default is returned, reset on each call so that edits
    // made through an earlier return do not carry over.
    static video::SMaterial fallback;
    fallback = video::SMaterial();
    return fallback;
}

u32 CParticleSystem::getMaterialCount() const
{
    return OverrideEnabled ? 1 : static_cast<u32>(Drawers.size());
}

void CParticleSystem::addDrawer(particle::IParticleDrawer* drawer)
{
    if (!drawer)
        return;
    Drawers.push_back(shareRef(drawer));
}

particle::IParticleDrawer* CParticleSystem::getDrawer(u32 index) const
{
    return index < Drawers.size() ? Drawers[index].get() : nullptr;
}

void CParticleSystem::setOverrideMaterial(const video::SMaterial& material)
{
    OverrideMaterial = material;
    OverrideEnabled = true;
}

// Holds the only reference to a newly made drawer; the pointer returned stays valid while the node
// keeps the drawer.
particle::IParticleDrawer* CParticleSystem::adopt(EngineRef<particle::IParticleDrawer> created)
{
    Drawers.push_back(std::move(created));
    return Drawers.back().get();
}

particle::IParticleDrawer* CParticleSystem::addTrailDrawer(bool stretchWithSpeed, bool alignToRotation, u32 trailMode)
{
    return adopt(
        adoptRef(new particle::CTrailParticleDrawer(stretchWithSpeed, alignToRotation, trailMode, Buffers.get())));
}

particle::IParticleDrawer* CParticleSystem::addBillboardDrawer()
{
    return adopt(adoptRef(new particle::CBillboardParticleDrawer(Buffers.get())));
}

particle::IParticleDrawer* CParticleSystem::addOrientedDrawer()
{
    return adopt(adoptRef(new particle::COrientedParticleDrawer(Buffers.get())));
}

} // namespace scene
} // namespace irr
