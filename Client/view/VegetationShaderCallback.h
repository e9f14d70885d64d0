#pragma once

#include <IShaderConstantSetCallBack.h>

// The constants of the wind material of vegetation and leaves: the transformation, the
// wind's clock in seconds and its strength. The View sets both values when a map gets the
// material and advances the clock every frame.
class VegetationShaderCallback : public irr::video::IShaderConstantSetCallBack
{
public:
    void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32 userData) override;

    irr::f32 time = 0.f;
    irr::f32 windStrength = 0.f;
};
