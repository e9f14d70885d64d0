#include "scene/TreeImposter.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
const char* const kPictureName = "Imposter1024RTT";
constexpr f32 kYawStep = 3.f;
constexpr f32 kSector = 120.f;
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
    for (u32 i = 0; i < 3; ++i)
    {
        // With an alpha channel whatever the window has: the picture is cut out by its alpha,
        // and a 16- or 24-bit window's own format would draw the whole quad.
        video::ITexture* picture = driver->addRenderTargetTexture(core::dimension2du(PictureSize, PictureSize),
                                                                  kPictureName, video::ECF_A8R8G8B8);
        if (!picture)
            break;
        tree.setRotation(core::vector3df(0.f, 360.f - (f32(i) + 0.5f) * kSector, 0.f));
        tree.updateAbsolutePosition();
        if (!driver->setRenderTarget(picture, true, true, video::SColor(0, 0, 0, 0)))
        {
            driver->removeTexture(picture);
            break;
        }
        tree.getSceneManager()->drawAll();
        Textures.push_back(picture);
    }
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
