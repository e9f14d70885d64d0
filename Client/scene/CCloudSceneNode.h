/*
 * Declares the cloud layer node. It holds fixed-size vertex and index arrays for a 16-point dome,
 * the shape, colour and drift fields they are built from, and the overrides the scene manager
 * calls. The vertices and the drift are exposed read-only, and changes go through setters that
 * keep the arrays in step with the fields.
 */
#pragma once

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// Scene-node type id of the cloud layers.
const ESCENE_NODE_TYPE ESNT_CLOUD = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('c', 'l', 'o', 'u'));

// A cloud layer: a shallow dome drawn around the camera in the sky-box pass, its textured,
// vertex-coloured centre fading out toward the rim, its texture drifting at a set speed.
// A fan of 16 triangles for the centre and a strip of 32 for the rim.
class CCloudSceneNode : public ISceneNode
{
public:
    // Changing this also needs the angle step in buildGeometry changed; the array sizes below
    // follow it.
    static constexpr u32 RingPoints = 16;

    CCloudSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1);

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32) override { return Material; }
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_CLOUD; }
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr) override;

    const core::vector2df& getTranslation() const { return Translation; }
    // Sets only the speed; the offset reached so far stays.
    void setTranslation(const core::vector2df& translation) { Translation = translation; }
    f32 getTextureScale() const { return TextureScale; }
    void setTextureScale(f32 scale);
    f32 getInnerRadius() const { return InnerRadius; }
    f32 getOuterRadius() const { return OuterRadius; }
    f32 getCenterHeight() const { return CenterHeight; }
    f32 getInnerHeight() const { return InnerHeight; }
    f32 getOuterHeight() const { return OuterHeight; }
    video::SColor getCenterColor() const { return CenterColor; }
    video::SColor getInnerColor() const { return InnerColor; }
    video::SColor getOuterColor() const { return OuterColor; }
    void setCloudRadius(f32 inner, f32 outer);
    void setCloudHeight(f32 centre, f32 inner, f32 outer);
    void setCloudColor(video::SColor centre, video::SColor inner, video::SColor outer);

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    // RingPoints + 1 vertices, with the centre first.
    const video::S3DVertex* getInnerVertices() const { return InnerVertices; }
    const video::S3DVertex* getOuterVertices() const { return OuterVertices; }
    const core::vector2df& getCurrentTranslation() const { return CurrentTranslation; }

private:
    void buildGeometry();
    void drawDome(video::IVideoDriver* driver);

    video::S3DVertex InnerVertices[RingPoints + 1];
    // The centre, sixteen ring points and the first ring point again.
    u16 InnerIndices[RingPoints + 2];
    // The first RingPoints entries copy the inner ring; the rest are the outer ring.
    video::S3DVertex OuterVertices[RingPoints * 2];
    // Two indices per rim column, plus the closing pair.
    u16 OuterIndices[RingPoints * 2 + 2];
    f32 TextureScale = 1.f;
    f32 InnerRadius = 1.5f;
    f32 OuterRadius = 2.f;
    f32 CenterHeight = 0.5f;
    f32 InnerHeight = 0.1f;
    f32 OuterHeight = 0.f;
    // SColor takes alpha first: the centre and inner ring are mostly opaque and the outer ring
    // fully transparent, which gives the fade toward the rim.
    video::SColor CenterColor{220, 220, 220, 220};
    video::SColor InnerColor{180, 220, 220, 220};
    video::SColor OuterColor{0, 220, 220, 220};
    // Time of the previous OnAnimate in milliseconds; it starts at 0.
    u32 LastTime = 0;
    core::vector2df Translation{0.f, 0.f};
    // The texture offset reached so far; Translation is its speed.
    core::vector2df CurrentTranslation{0.f, 0.f};
    // Stays a point at the origin; culling is off.
    core::aabbox3d<f32> Box{0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
    video::SMaterial Material;
};

} // namespace scene
} // namespace irr
