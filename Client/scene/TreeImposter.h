#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// What a far tree is drawn as: three pictures of the tree, each taken from one third of
// the circle around it, and one upright quad facing the camera that shows the picture of
// the third the camera stands in. Each picture is rendered at RenderSize and kept as a
// texture of PictureSize. The pictures stay in the driver's video memory while
// this object holds them and leave it with this object: a tree's pictures must leave with
// their tree, or every map adds more.
class TreeImposter
{
public:
    // The pictures are rendered at this size, and kept at this one.
    static constexpr u32 RenderSize = 512;
    static constexpr u32 PictureSize = 256;
    // The render target's name in the driver's texture cache (see TreePictureTarget).
    static constexpr const char* TargetName = "TreePictureTarget";

    // A picture from a rendered shot, both A8R8G8B8 without padding (RenderSize and
    // PictureSize pixels a side): halved by a box filter, then every pixel covered enough
    // made opaque in its own colour, the rest cleared.
    static void shrinkPicture(const u32* rendered, u32* picture);

    TreeImposter();
    ~TreeImposter() { releasePictures(); }
    TreeImposter(const TreeImposter&) = delete;
    TreeImposter& operator=(const TreeImposter&) = delete;

    // Replaces the pictures with three of `tree` as its scene draws it now, the tree
    // turned by a third of the circle for each and turned back after. Fewer when the
    // driver has no render target or texture left for them.
    void takePictures(ISceneNode& tree, video::IVideoDriver* driver);
    void releasePictures();
    // Takes over the other's pictures (and the driver holding them), leaving it none.
    void takePicturesFrom(TreeImposter& other);
    // The quad starts with the first picture, until it first faces a camera.
    void showFirstPicture();
    bool hasPicture() const { return Material.getTexture(0) != nullptr; }

    // Stands the quad at the tree's foot facing `eye` and shows the picture of its third.
    void face(const ISceneNode& tree, const core::vector3df& eye);
    // Draws the quad; it turns to face the eye again once the eye has gone a few degrees
    // around the tree.
    void draw(video::IVideoDriver* driver, const ISceneNode& tree, const core::vector3df& eye);
    // The next draw turns the quad unless the eye stands straight in front of the tree.
    void forgetFacing() { LastCameraYaw = 0.f; }

    const core::array<video::ITexture*>& getTextures() const { return Textures; }
    const video::SMaterial& getMaterial() const { return Material; }
    const SMeshBuffer& getBuffer() const { return Buffer; }

private:
    video::SMaterial Material;
    SMeshBuffer Buffer;
    core::array<video::ITexture*> Textures;
    // The driver that holds the pictures, held while there are any.
    EngineRef<video::IVideoDriver> PictureDriver;
    f32 LastCameraYaw = 0.f;
};

} // namespace scene
} // namespace irr
