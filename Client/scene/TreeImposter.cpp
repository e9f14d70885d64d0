#include "scene/TreeImposter.h"

#include <cmath>
#include <cstdio>

namespace irr
{
namespace scene
{

namespace
{
constexpr f32 kYawStep = 3.f;
constexpr f32 kSector = 120.f;

// Each picture's own name in the driver's texture cache, which keeps one texture per name:
// numbered, since pictures handed from tree to tree outlive the imposter that took them.
io::path pictureName(u32 third)
{
    static u32 taken = 0;
    char name[64];
    std::snprintf(name, sizeof name, "TreePicture-%u-%u", ++taken, third);
    return name;
}

// A box filter averages thin needles and twigs with the clear background around them: a
// pixel covered an eighth or more stays in the cut-out, in its own colour (the average is
// divided by the coverage), or the alpha test would drop the far trees' leaves.
u32 keepCoverage(u32 averaged)
{
    const video::SColor colour(averaged);
    const u32 alpha = colour.getAlpha();
    if (alpha < 32)
        return 0;
    auto lift = [alpha](u32 channel) { return core::min_<u32>(255u, channel * 255u / alpha); };
    return video::SColor(255, lift(colour.getRed()), lift(colour.getGreen()), lift(colour.getBlue())).color;
}

// The rendered target scaled down into a texture of its own: far trees are drawn a few
// hundred pixels tall at most. Without mipmaps, as the alpha test needs: smaller levels
// would average the leaves away again. Read where the locked target lies: a copy of its
// megabyte, and the engine's filter reading it pixel by pixel, cost more than the shot.
video::ITexture* copyToPicture(video::IVideoDriver* driver, video::ITexture* target, const io::path& name)
{
    const core::dimension2du side(TreeImposter::PictureSize, TreeImposter::PictureSize);
    const EngineRef<video::IImage> picture = adoptRef(driver->createImage(video::ECF_A8R8G8B8, side));
    void* pixels = target->lock(video::ETLM_READ_ONLY);
    if (!pixels || !picture)
    {
        if (pixels)
            target->unlock();
        return nullptr;
    }
    auto* shrunk = static_cast<u32*>(picture->lock());
    const bool usual = target->getSize() == core::dimension2du(TreeImposter::RenderSize, TreeImposter::RenderSize) &&
                       target->getColorFormat() == video::ECF_A8R8G8B8;
    if (usual)
        TreeImposter::shrinkPicture(static_cast<const u32*>(pixels), shrunk);
    else // a driver that gave a target of another size or format: the engine's filter
    {
        const EngineRef<video::IImage> rendered =
            adoptRef(driver->createImageFromData(target->getColorFormat(), target->getSize(), pixels, true, false));
        rendered->copyToScalingBoxFilter(picture.get(), 0, false);
        for (u32 i = 0; i < side.Width * side.Height; ++i)
            shrunk[i] = keepCoverage(shrunk[i]);
    }
    picture->unlock();
    target->unlock();
    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    video::ITexture* texture = driver->addTexture(name, picture.get());
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
    return texture;
}

// The target a picture run renders into: the one a TreePictureTarget holds for a run of
// trees, or one made for this tree alone (made: true, and freed after it).
video::ITexture* pictureTarget(video::IVideoDriver* driver, bool& made)
{
    made = false;
    if (video::ITexture* held = driver->findTexture(TreeImposter::TargetName))
        if (held->isRenderTarget())
            return held;
    made = true;
    return driver->addRenderTargetTexture(core::dimension2du(TreeImposter::RenderSize, TreeImposter::RenderSize),
                                          TreeImposter::TargetName, video::ECF_A8R8G8B8);
}
} // namespace

// The engine's box filter for this halving (IImage::copyToScalingBoxFilter, no bias): each
// channel of a 2x2 block summed and shifted down by two; then the coverage rule.
void TreeImposter::shrinkPicture(const u32* rendered, u32* picture)
{
    for (u32 y = 0; y < PictureSize; ++y)
        for (u32 x = 0; x < PictureSize; ++x)
        {
            const u32* top = rendered + (2 * y) * RenderSize + 2 * x;
            const u32 block[4] = {top[0], top[1], top[RenderSize], top[RenderSize + 1]};
            u32 sums[4] = {0, 0, 0, 0}; // alpha, red, green, blue
            for (u32 pixel : block)
                for (u32 c = 0; c < 4; ++c)
                    sums[c] += (pixel >> (24 - 8 * c)) & 0xFFu;
            const u32 averaged = (sums[0] >> 2) << 24 | (sums[1] >> 2) << 16 | (sums[2] >> 2) << 8 | (sums[3] >> 2);
            picture[y * PictureSize + x] = keepCoverage(averaged);
        }
}

TreeImposter::TreeImposter()
{
    Material.Lighting = false;
    Material.BackfaceCulling = true;
    Material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    const video::SColor white(255, 255, 255, 255);
    const core::vector3df up(0.f, 1.f, 0.f);
    const core::vector2df corners[4] = {{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}};
    for (const core::vector2df& corner : corners)
        Buffer.Vertices.push_back(video::S3DVertex(core::vector3df(0.f, 0.f, 0.f), up, white, corner));
    for (u16 index : {2, 1, 0, 0, 3, 2})
        Buffer.Indices.push_back(index);
}

void TreeImposter::releasePictures()
{
    if (!PictureDriver)
        return;
    Material.setTexture(0, nullptr);
    for (u32 i = 0; i < Textures.size(); ++i)
        PictureDriver->removeTexture(Textures[i]);
    Textures.clear();
    PictureDriver.reset();
}

void TreeImposter::takePicturesFrom(TreeImposter& other)
{
    if (&other == this)
        return;
    releasePictures();
    Textures = other.Textures;
    PictureDriver = std::move(other.PictureDriver);
    other.Textures.clear();
    other.Material.setTexture(0, nullptr);
}

void TreeImposter::takePictures(ISceneNode& tree, video::IVideoDriver* driver)
{
    releasePictures();
    PictureDriver = shareRef(driver);
    // One target for the three shots, freed once they are copied out (render targets are
    // neither mipmapped nor small, and a map holds dozens of trees), unless a run of trees
    // holds it for all of them.
    bool made = false;
    video::ITexture* target = pictureTarget(driver, made);
    for (u32 i = 0; target && i < 3; ++i)
    {
        tree.setRotation(core::vector3df(0.f, 360.f - (f32(i) + 0.5f) * kSector, 0.f));
        tree.updateAbsolutePosition();
        // With an alpha channel whatever the window has: the picture is cut out by its alpha.
        if (!driver->setRenderTarget(target, true, true, video::SColor(0, 0, 0, 0)))
            break;
        tree.getSceneManager()->drawAll();
        driver->setRenderTarget(nullptr, true, true, video::SColor(0, 0, 0, 0));
        video::ITexture* picture = copyToPicture(driver, target, pictureName(i));
        if (!picture)
            break;
        Textures.push_back(picture);
    }
    if (target && made)
        driver->removeTexture(target);
    tree.setRotation(core::vector3df(0.f, 0.f, 0.f));
    tree.updateAbsolutePosition();
    driver->setRenderTarget(nullptr, true, true, video::SColor(0, 0, 0, 0));
}

void TreeImposter::showFirstPicture()
{
    if (!Textures.empty())
        Material.setTexture(0, Textures[0]);
}

void TreeImposter::face(const ISceneNode& tree, const core::vector3df& eye)
{
    const core::matrix4& transform = tree.getAbsoluteTransformation();
    const core::vector3df origin = tree.getAbsolutePosition();
    core::vector3df view = origin - eye;
    const f32 yaw = view.getHorizontalAngle().Y;
    view.normalize();
    core::vector3df up(0.f, 1.f, 0.f);
    transform.rotateVect(up);
    up.normalize();
    core::vector3df side = view.crossProduct(up).normalize();
    const core::vector3df extent = tree.getBoundingBox().getExtent();
    const f32 w = extent.X, h = extent.Y, e = extent.Z;
    const core::vector3df base(origin.X, h > 15.f ? origin.Y - h / 7.5f : origin.Y, origin.Z);
    core::vector3df tall(0.f, 1.5f, 0.f), wide(1.1f, 0.f, 1.1f);
    transform.rotateVect(tall);
    transform.rotateVect(wide);
    up *= h * tall.getLength();
    side *= wide.getLength() * std::sqrt(w * w + e * e) / 1.4f * 0.5f;
    for (u32 i = 0; i < 3; ++i)
        if (f32(i) * kSector <= yaw && yaw <= f32(i) * kSector + kSector)
        {
            if (i < Textures.size())
                Material.setTexture(0, Textures[i]);
            break;
        }
    Buffer.Vertices[0].Pos = base - side;
    Buffer.Vertices[1].Pos = base - side + up;
    Buffer.Vertices[2].Pos = base + side + up;
    Buffer.Vertices[3].Pos = base + side;
    Buffer.recalculateBoundingBox();
}

void TreeImposter::draw(video::IVideoDriver* driver, const ISceneNode& tree, const core::vector3df& eye)
{
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    // Set before the quad turns: a picture it changes to shows from the next frame on.
    driver->setMaterial(Material);
    const f32 yaw = (eye - tree.getAbsolutePosition()).getHorizontalAngle().Y;
    if (std::fabs(LastCameraYaw - yaw) >= kYawStep)
    {
        face(tree, eye);
        LastCameraYaw = yaw;
    }
    driver->drawMeshBuffer(&Buffer);
}

} // namespace scene
} // namespace irr
