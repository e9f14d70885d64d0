#pragma once

#include <S3DVertex.h>
#include <SColor.h>
#include <dimension2d.h>
#include <rect.h>
#include <vector2d.h>

#include <array>

namespace irr
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

// Draws the source rectangle of a texture, scaled and turned by rotationDeg about the pivot
// (screen pixels), as two textured triangles with alpha blending. A positive rotation turns
// the image counter-clockwise on the screen. The driver's transforms are kept as they were.
// Nothing is drawn without a texture or for a texture of no size.
void drawRotatedImage(irr::video::IVideoDriver* driver, irr::video::ITexture* texture, irr::video::SColor colour,
                      const irr::core::recti& source, const irr::core::position2di& position,
                      const irr::core::position2di& pivot, irr::f32 rotationDeg, const irr::core::vector2df& scale);

// The four corners drawRotatedImage draws, in clip space (top-left, top-right, bottom-left,
// bottom-right), for a viewport and a texture of the given sizes in video memory. Texture
// coordinates are the source rectangle divided by that size (0 for a size of 0).
std::array<irr::video::S3DVertex, 4> rotatedImageCorners(const irr::core::dimension2du& viewport,
                                                         const irr::core::dimension2du& textureSize,
                                                         irr::video::SColor colour, const irr::core::recti& source,
                                                         const irr::core::position2di& position,
                                                         const irr::core::position2di& pivot, irr::f32 rotationDeg,
                                                         const irr::core::vector2df& scale);
