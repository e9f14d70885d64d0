#include "scene/TreeImposter.h"

#include <cmath>
#include <cstdio>

namespace irr
{
namespace scene
{

namespace
{
const char* const kTargetName = "TreePictureTarget";
constexpr f32 kYawStep = 3.f;
constexpr f32 kSector = 120.f;

// Each picture's own name in the driver's texture cache, which keeps one texture per name.
io::path pictureName(const void* owner, u32 third)
{
    char name[64];
    std::snprintf(name, sizeof name, "TreePicture-%p-%u", owner, third);
    return name;
}

// A box filter averages thin needles and twigs with the clear background around them: a
// pixel covered an eighth or more stays in the cut-out, in its own colour (the average is
// divided by the coverage), or the alpha test would drop the far trees' leaves.
void keepCoverage(video::IImage& picture)
{
    auto* pixels = static_cast<u32*>(picture.lock());
    if (!pixels)
        return;
    const u32 count = picture.getDimension().Width * picture.getDimension().Height;
    for (u32 i = 0; i < count; ++i)
    {
        const video::SColor colour(pixels[i]);
        const u32 alpha = colour.getAlpha();
        if (alpha < 32)
        {
            pixels[i] = 0;
            continue;
        }
        auto lift = [alpha](u32 channel) { return core::min_<u32>(255u, channel * 255u / alpha); };
        pixels[i] = video::SColor(255, lift(colour.getRed()), lift(colour.getGreen()), lift(colour.getBlue())).color;
    }
    picture.unlock();
}

// The rendered target scaled down into a texture of its own: far trees are drawn a few
// hundred pixels tall at most. Without mipmaps, as the alpha test needs: smaller levels
// would average the leaves away again.
video::ITexture* copyToPicture(video::IVideoDriver* driver, video::ITexture* target, const io::path& name)
{
    void* pixels = target->lock(video::ETLM_READ_ONLY);
    if (!pixels)
        return nullptr;
    const EngineRef<video::IImage> rendered =
        adoptRef(driver->createImageFromData(video::ECF_A8R8G8B8, target->getSize(), pixels, false, false));
    target->unlock();
    const EngineRef<video::IImage> picture = adoptRef(driver->createImage(
        video::ECF_A8R8G8B8, core::dimension2du(TreeImposter::PictureSize, TreeImposter::PictureSize)));
    if (!rendered || !picture)
        return nullptr;
    rendered->copyToScalingBoxFilter(picture.get(), 0, false);
    keepCoverage(*picture);
    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    video::ITexture* texture = driver->addTexture(name, picture.get());
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
    return texture;
}
} // namespace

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

void TreeImposter::takePictures(ISceneNode& tree, video::IVideoDriver* driver)
{
    releasePictures();
    PictureDriver = shareRef(driver);
    // One target for the three shots, freed once they are copied out: render targets are
    // neither mipmapped nor small, and a map holds dozens of trees.
    video::ITexture* target =
        driver->addRenderTargetTexture(core::dimension2du(RenderSize, RenderSize), kTargetName, video::ECF_A8R8G8B8);
    for (u32 i = 0; target && i < 3; ++i)
    {
        tree.setRotation(core::vector3df(0.f, 360.f - (f32(i) + 0.5f) * kSector, 0.f));
        tree.updateAbsolutePosition();
        // With an alpha channel whatever the window has: the picture is cut out by its alpha.
        if (!driver->setRenderTarget(target, true, true, video::SColor(0, 0, 0, 0)))
            break;
        tree.getSceneManager()->drawAll();
        driver->setRenderTarget(nullptr, true, true, video::SColor(0, 0, 0, 0));
        video::ITexture* picture = copyToPicture(driver, target, pictureName(this, i));
        if (!picture)
            break;
        Textures.push_back(picture);
    }
    if (target)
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
