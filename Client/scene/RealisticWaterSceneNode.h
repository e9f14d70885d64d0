#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// Scene-node type id of the map's water.
const ESCENE_NODE_TYPE ESNT_REALISTIC_WATER = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('r', 'w', 't', 'r'));

// The water of a map: a flat rectangle sized by the node's scale in the scene file, drawn
// by the engine's water-surface node as its child, with a texture that repeats three times
// and drifts with the wind. Other parts find it by its name "realistic_water". The scene
// graph owns the node; the node owns its mesh.
class RealisticWaterSceneNode : public ISceneNode
{
public:
    // Texture units the drift moves per millisecond for a wind force of 1.
    static constexpr f32 DriftPerMs = 0.05f;
    // The drift offset stays within plus or minus this.
    static constexpr f32 DriftWrap = 150.f;

    RealisticWaterSceneNode(ISceneNode* parent, ISceneManager* manager, video::ITexture* waterTexture,
                            video::ITexture* bumpTexture);

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render() override {}
    const core::aabbox3d<f32>& getBoundingBox() const override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_REALISTIC_WATER; }
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    void setWindForce(f32 force) { WindForce = force; }
    // Stored normalised unless both are 0.
    void setWindDirection(f32 x, f32 y);
    // Used by the next create().
    void setWaterColor(const video::SColorf& colour) { WaterColor = colour; }
    void create();

    ISceneNode* getWaterSurface() const { return WaterSurface; }
    IMesh* getMesh() const { return Mesh.get(); }
    core::dimension2df getSize() const { return Size; }
    core::vector2df getWindDirection() const { return WindDirection; }
    core::vector2df getDrift() const { return Drift; }

private:
    ISceneNode* WaterSurface = nullptr;
    video::ITexture* WaterTexture;
    video::ITexture* BumpTexture;
    core::dimension2df Size{0.f, 0.f};
    EngineRef<IMesh> Mesh;
    f32 WindForce = 20.f;
    core::vector2df WindDirection{0.f, 1.f};
    video::SColorf WaterColor{0.03f, 0.09f, 0.045f, 0.89f};
    // The drift is worked out from the whole time since the first frame, so that it ends
    // at the same place after the same time whatever the frame rate.
    u64 ElapsedMs = 0;
    u32 LastTimeMs = 0;
    bool Started = false;
    core::vector2df Drift{0.f, 0.f};
};

} // namespace scene
} // namespace irr
