#pragma once

#include <ISceneNode.h>
#include <IVideoDriver.h>
#include <S3DVertex.h>
#include <SMaterial.h>
#include <aabbox3d.h>
#include <irrArray.h>

namespace irr
{
namespace scene
{

// One square of the flare chain: which of the texture's eight columns it shows, where it
// sits on the line from the sun through the screen centre (0 the sun, -0.5 the centre, -1
// the point opposite the sun), its size factor and its colour.
struct SFlareData
{
    u32 cell;
    f32 position;
    f32 scale;
    video::SColor colour;
};

// Where and how one flare square is drawn, in pixels.
struct SFlareSquare
{
    core::position2di centre;
    s32 halfSide;
    video::SColor colour;
};

// The sun's lens flare: a chain of additive textured squares drawn in screen space along the
// line from the node's screen position through the screen centre and beyond. The View hangs
// it under the sun and sets Strength from its occlusion query every frame (0 hides it).
class CLensFlareSceneNode : public ISceneNode
{
public:
    CLensFlareSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1);

    void OnRegisterSceneNode() override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32) override { return Material; }
    u32 getMaterialCount() const override { return 1; }
    ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

    const core::array<SFlareData>& getFlares() const { return Flares; }

    // The square of one flare with the sun at sun, the screen centre at centre and a
    // texture half as high as halfHeight pixels.
    static SFlareSquare placeFlare(const SFlareData& flare, const core::position2di& sun,
                                   const core::position2di& centre, f32 strength, s32 halfHeight);

    // 0 keeps the node out of the render lists; 1 is full brightness.
    f32 Strength = 1.f;

private:
    void drawSquare(video::IVideoDriver* driver, const SFlareData& flare, const SFlareSquare& square,
                    const core::dimension2du& screen);

    video::SMaterial Material;
    core::aabbox3d<f32> Box;
    video::S3DVertex Vertices[4];
    u16 Indices[6];
    core::array<SFlareData> Flares;
};

} // namespace scene
} // namespace irr
