#pragma once

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// Scene-node type id of the decal placeholders.
const ESCENE_NODE_TYPE ESNT_EMPTY_DECAL = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('e', 'd', 'c', 'l'));

// Where a map's designer put a decal: an invisible node carrying the decal's size, facing,
// texture (material 0, layer 0) and lifetime until the view's decal manager has read it
// and projected the real decal. It never draws.
class EmptyDecalSceneNode : public ISceneNode
{
public:
    explicit EmptyDecalSceneNode(ISceneNode* parent, ISceneManager* manager);

    void render() override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32) override { return Material; }
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_EMPTY_DECAL; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    // An absent key reads (0, 0, 0), 0 or false, not the start value.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    video::SMaterial Material;
    core::vector3df Dimension{1.f, 1.f, 1.f};
    core::vector3df Normal{0.f, 1.f, 0.f};
    f32 TextureRotation = 0.f;
    f32 Lifetime = 0.f;
    f32 Distance = 0.f;
    bool UseTerrainOnly = false;

private:
    // Empty: the placeholder occupies no space on screen.
    core::aabbox3d<f32> Box{0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
};

} // namespace scene
} // namespace irr
