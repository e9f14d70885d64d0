#pragma once

#include <SMaterial.h>

namespace irr
{
namespace scene
{

// The material of a textured, vertex-coloured surface laid over the scene (a cloud layer,
// a decal): unlit, writing no depth, and wrapping its texture by `wrap`. Drawn as
// EMT_ONETEXTURE_BLEND, it blends by the vertex colour's alpha times the texture's.
video::SMaterial vertexAlphaMaterial(video::E_MATERIAL_TYPE type, video::E_TEXTURE_CLAMP wrap);

} // namespace scene
} // namespace irr
