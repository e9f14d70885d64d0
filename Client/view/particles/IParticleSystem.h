#pragma once

#include <ISceneNode.h>
#include <SMaterial.h>

namespace irr
{
namespace scene
{
namespace particle
{
class IParticleDrawer;
}

// The type id of our particle system nodes ('psys'), by which other code finds them.
const ESCENE_NODE_TYPE ESNT_PSYS = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('p', 's', 'y', 's'));

// A scene node made of particle drawers, drawn in the automatic pass. Not the engine's
// particle node, which the weather uses.
class IParticleSystem : public ISceneNode
{
public:
    IParticleSystem(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                    const core::vector3df& rotation, const core::vector3df& scale)
        : ISceneNode(parent, manager, id, position, rotation, scale)
    {
    }

    // A null drawer is ignored; otherwise it is grabbed and appended.
    virtual void addDrawer(particle::IParticleDrawer* drawer) = 0;
    // Null past the last drawer.
    virtual particle::IParticleDrawer* getDrawer(u32 index) const = 0;
    // Copies the material and switches the override on.
    virtual void setOverrideMaterial(const video::SMaterial& material) = 0;
    virtual void setOverrideMaterialEnabled(bool enabled) = 0;
    virtual video::SMaterial& getOverrideMaterial() = 0;
    // New drawers of each kind; the node holds the only reference, the pointer is borrowed.
    virtual particle::IParticleDrawer* addTrailDrawer(bool stretchWithSpeed, bool alignToRotation, u32 trailMode) = 0;
    virtual particle::IParticleDrawer* addBillboardDrawer() = 0;
    virtual particle::IParticleDrawer* addOrientedDrawer() = 0;
    // In local space particles live in the node's frame and follow it; otherwise they are
    // born at the node and stay where they are in the world.
    virtual void setLocalSpace(bool on) = 0;
    virtual bool isLocalSpace() const = 0;
};

} // namespace scene
} // namespace irr
