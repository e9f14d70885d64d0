/*
 * Draws a textured quad turned about a pivot by building its corners directly in clip space and
 * drawing them with identity transforms. rotatedImageCorners turns the scaled image's centre about
 * the pivot, then its corners about that centre, and maps the source rectangle to texture
 * coordinates. drawRotatedImage supplies the viewport and texture size, draws two alpha-blended
 * triangles and restores the caller's transforms.
 */
#include "ui/hud/DrawRotatedImage.h"

#include <ITexture.h>
#include <IVideoDriver.h>
#include <SMaterial.h>
#include <matrix4.h>

#include <cmath>

using irr::f32;
using irr::s32;

namespace
{
constexpr f32 kDegToRad = 3.14159265f / 180.f;

// Screen pixels to clip space, y pointing up.
irr::core::vector3df toClip(f32 x, f32 y, const irr::core::dimension2du& viewport)
{
    // A zero viewport side counts as 1, which keeps the division finite. Example: on 1280x720,
    // pixel (320, 180) maps to (-0.5, 0.5).
    const f32 width = viewport.Width ? static_cast<f32>(viewport.Width) : 1.f;
    const f32 height = viewport.Height ? static_cast<f32>(viewport.Height) : 1.f;
    return irr::core::vector3df((x / width - 0.5f) * 2.f, (y / height - 0.5f) * -2.f, 1.f);
}

f32 ratio(s32 value, irr::u32 size)
{
    // A zero texture side gives coordinate 0 rather than dividing by zero.
    return size ? static_cast<f32>(value) / static_cast<f32>(size) : 0.f;
}

irr::video::SMaterial blendedMaterial(irr::video::ITexture* texture)
{
    irr::video::SMaterial material;
    material.MaterialType = irr::video::EMT_ONETEXTURE_BLEND;
    // Alpha comes from both the texture and the vertex colour, so the vertex colour's alpha fades
    // the image.
    material.MaterialTypeParam = irr::video::pack_textureBlendFunc(
        irr::video::EBF_SRC_ALPHA, irr::video::EBF_ONE_MINUS_SRC_ALPHA, irr::video::EMFN_MODULATE_1X,
        irr::video::EAS_TEXTURE | irr::video::EAS_VERTEX_COLOR);
    material.setTexture(0, texture);
    material.Lighting = false;
    material.ZBuffer = irr::video::ECFN_NEVER;
    material.ZWriteEnable = false;
    // Culling is off, so the quad shows whatever winding its turned corners take.
    material.BackfaceCulling = false;
    material.BlendOperation = irr::video::EBO_ADD;
    return material;
}
} // namespace

std::array<irr::video::S3DVertex, 4> rotatedImageCorners(const irr::core::dimension2du& viewport,
                                                         const irr::core::dimension2du& textureSize,
                                                         irr::video::SColor colour, const irr::core::recti& source,
                                                         const irr::core::position2di& position,
                                                         const irr::core::position2di& pivot, f32 rotationDeg,
                                                         const irr::core::vector2df& scale)
{
    // The angle is negated because screen y points down, so a positive angle turns the image
    // counter-clockwise on screen.
    const f32 turn = -(rotationDeg * kDegToRad);
    const f32 c = std::cos(turn);
    const f32 s = std::sin(turn);
    const f32 w = static_cast<f32>(source.getWidth());
    const f32 h = static_cast<f32>(source.getHeight());
    // dx and dy are the unturned image centre relative to the pivot; a 30x30 source placed 15
    // pixels up and left of it gives 0.
    const f32 dx = static_cast<f32>(position.X) + w * 0.5f * scale.X - static_cast<f32>(pivot.X);
    const f32 dy = static_cast<f32>(position.Y) + h * 0.5f * scale.Y - static_cast<f32>(pivot.Y);
    const f32 midX = static_cast<f32>(pivot.X) + dx * c - dy * s;
    const f32 midY = static_cast<f32>(pivot.Y) + dx * s + dy * c;
    const f32 hw = w * scale.X * 0.5f;
    const f32 hh = h * scale.Y * 0.5f;
    // The corners run top-left, top-right, bottom-left, bottom-right; i % 2 picks u and i / 2
    // picks v.
    const f32 local[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    const f32 u[2] = {ratio(source.UpperLeftCorner.X, textureSize.Width),
                      ratio(source.LowerRightCorner.X, textureSize.Width)};
    const f32 v[2] = {ratio(source.UpperLeftCorner.Y, textureSize.Height),
                      ratio(source.LowerRightCorner.Y, textureSize.Height)};
    std::array<irr::video::S3DVertex, 4> corners;
    for (int i = 0; i < 4; ++i)
    {
        const f32 x = midX + local[i][0] * c - local[i][1] * s;
        const f32 y = midY + local[i][0] * s + local[i][1] * c;
        corners[i].Pos = toClip(x, y, viewport);
        corners[i].Normal.set(0.f, 0.f, 0.f);
        corners[i].Color = colour;
        corners[i].TCoords.set(u[i % 2], v[i / 2]);
    }
    return corners;
}

void drawRotatedImage(irr::video::IVideoDriver* driver, irr::video::ITexture* texture, irr::video::SColor colour,
                      const irr::core::recti& source, const irr::core::position2di& position,
                      const irr::core::position2di& pivot, f32 rotationDeg, const irr::core::vector2df& scale)
{
    // There is nothing to draw without a driver or with a zero-sized texture.
    if (!driver || !texture || texture->getSize().Width == 0 || texture->getSize().Height == 0)
        return;
    const irr::core::recti& port = driver->getViewPort();
    const irr::core::dimension2du viewport(static_cast<irr::u32>(port.getWidth()),
                                           static_cast<irr::u32>(port.getHeight()));
    const std::array<irr::video::S3DVertex, 4> corners =
        rotatedImageCorners(viewport, texture->getSize(), colour, source, position, pivot, rotationDeg, scale);

    // The corners are already in clip space, so all three transforms are saved and set to identity
    // for this draw, then restored for later drawing.
    const irr::core::matrix4 projection = driver->getTransform(irr::video::ETS_PROJECTION);
    const irr::core::matrix4 view = driver->getTransform(irr::video::ETS_VIEW);
    const irr::core::matrix4 world = driver->getTransform(irr::video::ETS_WORLD);
    const irr::core::matrix4 identity;
    driver->setTransform(irr::video::ETS_PROJECTION, identity);
    driver->setTransform(irr::video::ETS_VIEW, identity);
    driver->setTransform(irr::video::ETS_WORLD, identity);

    driver->setMaterial(blendedMaterial(texture));
    // The triangles 0-1-2 and 3-2-1 cover the quad.
    const irr::u16 indices[6] = {0, 1, 2, 3, 2, 1};
    driver->drawIndexedTriangleList(corners.data(), 4, indices, 2);

    driver->setTransform(irr::video::ETS_PROJECTION, projection);
    driver->setTransform(irr::video::ETS_VIEW, view);
    driver->setTransform(irr::video::ETS_WORLD, world);
}
