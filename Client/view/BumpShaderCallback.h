#pragma once

#include <IShaderConstantSetCallBack.h>
#include <SColor.h>
#include <vector3d.h>

// The constants of the bump-mapping material: up to four lights, the ambient colour and the
// specular and bump factors. The View writes the fields (once per frame, after the scene
// pass, so a frame draws with the values of the one before); the engine asks for them each
// time it draws with the material. Our shaders are GLSL, where both stages share one set of
// uniforms, so every constant goes through the pixel-shader setter.
class BumpShaderCallback : public irr::video::IShaderConstantSetCallBack
{
public:
    BumpShaderCallback();

    void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32 userData) override;

    irr::f32 fLightStrength[4];
    irr::core::vector3df fvLightPosition[4];
    irr::video::SColorf fvLightColor[4];
    irr::video::SColorf fvAmbient;
    irr::f32 fSpecularPower = 0.f;
    irr::f32 fSpecularStrength = 0.f;
    irr::f32 fBumpStrength = 0.f;
};
