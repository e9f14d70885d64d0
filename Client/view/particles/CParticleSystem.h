#pragma once

#include "core/EngineRef.h"
#include "view/particles/IParticleSystem.h"
#include "view/particles/ParticleBufferPool.h"

#include <aabbox3d.h>

#include <vector>

namespace irr
{
namespace scene
{

// The particle system node. Its drawers emit, age and move their particles only while it
// is drawn (render), so a node that is culled or hidden stands still and resumes with the
// next drawn frame's time; OnAnimate only measures the frame time. Frozen, it keeps
// drawing with a frame time of 0 (the end-of-match statistics).
class CParticleSystem : public IParticleSystem
{
public:
    CParticleSystem(ISceneNode* parent, ISceneManager* manager, s32 id,
                    const core::vector3df& position = core::vector3df(0.f, 0.f, 0.f),
                    const core::vector3df& rotation = core::vector3df(0.f, 0.f, 0.f),
                    const core::vector3df& scale = core::vector3df(1.f, 1.f, 1.f),
                    particle::ParticleBufferPool* buffers = nullptr);

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_PSYS; }

    void addDrawer(particle::IParticleDrawer* drawer) override;
    particle::IParticleDrawer* getDrawer(u32 index) const override;
    void setOverrideMaterial(const video::SMaterial& material) override;
    void setOverrideMaterialEnabled(bool enabled) override { OverrideEnabled = enabled; }
    video::SMaterial& getOverrideMaterial() override { return OverrideMaterial; }
    particle::IParticleDrawer* addTrailDrawer(bool stretchWithSpeed, bool alignToRotation, u32 trailMode) override;
    particle::IParticleDrawer* addBillboardDrawer() override;
    particle::IParticleDrawer* addOrientedDrawer() override;
    void setLocalSpace(bool on) override { LocalSpace = on; }
    bool isLocalSpace() const override { return LocalSpace; }

    void setFrozen(bool frozen);
    bool isFrozen() const { return Frozen; }
    u32 getDrawerCount() const { return static_cast<u32>(Drawers.size()); }
    f32 getFrameTime() const { return FrameTime; }

private:
    particle::IParticleDrawer* adopt(EngineRef<particle::IParticleDrawer> created);

    // Where the drawers take their mesh buffers (the device's pool); none: their own.
    EngineRef<particle::ParticleBufferPool> Buffers;
    std::vector<EngineRef<particle::IParticleDrawer>> Drawers;
    video::SMaterial OverrideMaterial;
    bool OverrideEnabled = false;
    bool LocalSpace = false;
    bool Frozen = false;
    core::aabbox3d<f32> Box{-1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
    u32 LastTime = 0;
    f32 FrameTime = 0.f;
};

} // namespace scene
} // namespace irr
