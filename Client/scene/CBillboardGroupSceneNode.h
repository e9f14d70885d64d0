#pragma once

#include <irrlicht.h>

class ShaderMaterials;

namespace irr
{
namespace scene
{

// All leaves of one tree as camera-facing quads in one buffer, drawn with one call. Every
// frame the quads' corners are rebuilt in world coordinates; far from the camera all quads
// share one orientation and are rebuilt only after the camera has moved a little way.
// A child of its tree node, which owns it through the scene graph.
class CBillboardGroupSceneNode : public ISceneNode
{
public:
    struct SBillboard
    {
        core::vector3df Position;
        core::dimension2df Size;
        f32 Roll = 0.f;
        core::vector3df Axis;
        bool HasAxis = false;
        video::SColor Color;
    };

    // Four vertices per billboard must stay within the 16-bit indices.
    static constexpr u32 MaxBillboards = 16384;
    // The camera moves this far (squared) before far quads are rebuilt.
    static constexpr f32 FarRebuildDistanceSq = 1000.f;

    // The leaf shader comes from the device's registry, compiled once for every group.
    CBillboardGroupSceneNode(ISceneNode* parent, ISceneManager* manager, ShaderMaterials& shaders,
                             const core::vector3df& position = core::vector3df(0.f, 0.f, 0.f),
                             const core::vector3df& rotation = core::vector3df(0.f, 0.f, 0.f),
                             const core::vector3df& scale = core::vector3df(1.f, 1.f, 1.f));

    void OnRegisterSceneNode() override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32) override { return Material; }
    u32 getMaterialCount() const override { return 1; }

    // False, with one log line per group, once the group is full.
    bool addBillboard(const core::vector3df& position, const core::dimension2df& size, video::SColor color, f32 roll);
    // Gives the last billboard added an axis it keeps upright along.
    void setLastBillboardAxis(const core::vector3df& axis);
    // Shades every billboard once from a light direction: k = ambient - (light . n) * factor.
    void setLighting(f32 factor, f32 ambient, const core::vector3df& lightDirection);
    void updateBillboards();

    const core::array<SBillboard>& getBillboards() const { return Billboards; }
    const SMeshBuffer& getMeshBuffer() const { return MeshBuffer; }

    f32 FarDistance = 256.f;
    f32 Radius = 0.f;
    core::vector3df LastCameraPosition;

private:
    void createMaterial(ShaderMaterials& shaders);
    void placeQuad(u32 index, const core::vector3df& world, core::vector3df horizontal, core::vector3df vertical);

    core::aabbox3d<f32> Box;
    video::SMaterial Material;
    core::array<SBillboard> Billboards;
    SMeshBuffer MeshBuffer;
    bool fullReported = false;
};

} // namespace scene
} // namespace irr
