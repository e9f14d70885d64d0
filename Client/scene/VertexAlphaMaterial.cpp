/*
 * Builds the material for translucent overlay surfaces by value, so each caller gets its own copy
 * to adjust; the blend parameter reads alpha from both vertex colour and texture.
 */
#include "scene/VertexAlphaMaterial.h"

namespace irr
{
namespace scene
{

video::SMaterial vertexAlphaMaterial(video::E_MATERIAL_TYPE type, video::E_TEXTURE_CLAMP wrap)
{
    video::SMaterial material;
    material.MaterialType = type;
    material.MaterialTypeParam =
        video::pack_textureBlendFunc(video::EBF_SRC_ALPHA, video::EBF_ONE_MINUS_SRC_ALPHA, video::EMFN_MODULATE_1X,
                                     video::EAS_VERTEX_COLOR | video::EAS_TEXTURE);
    material.Lighting = false;
    // Depth stays unwritten, so geometry behind the translucent layer still draws.
    material.ZWriteEnable = false;
    material.Wireframe = false;
    material.TextureLayer[0].TextureWrapU = wrap;
    material.TextureLayer[0].TextureWrapV = wrap;
    return material;
}

} // namespace scene
} // namespace irr
