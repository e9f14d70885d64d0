/*
 * Feeds the bump-mapping shader its uniforms each time the engine draws with the material. These
 * are the texture layers, the inverse world matrix, each of four lights' strength, position and
 * colour, the ambient colour, and the specular and bump factors. The fields are public and set
 * from outside; OnSetConstants only reads them, so a draw uses whatever values they hold at that
 * moment.
 */
#include "view/BumpShaderCallback.h"

#include <IMaterialRendererServices.h>
#include <IVideoDriver.h>
#include <matrix4.h>

namespace
{
// Index k of each table names the uniform of light k+1; the strings must match the shader's
// uniform names exactly.
const char* const kStrengthNames[4] = {"fLightStrength1", "fLightStrength2", "fLightStrength3", "fLightStrength4"};
const char* const kPositionNames[4] = {"fvLightPosition1", "fvLightPosition2", "fvLightPosition3", "fvLightPosition4"};
const char* const kColourNames[4] = {"fvLight1Color", "fvLight2Color", "fvLight3Color", "fvLight4Color"};

void setColour(irr::video::IMaterialRendererServices* services, const char* name, const irr::video::SColorf& colour)
{
    // A colour goes to the shader as four floats, alpha last.
    const irr::f32 values[4] = {colour.r, colour.g, colour.b, colour.a};
    services->setPixelShaderConstant(name, values, 4);
}
} // namespace

// Lights start off: zero strength, at the origin, black; the ambient colour is opaque black.
BumpShaderCallback::BumpShaderCallback() : fvAmbient(0.f, 0.f, 0.f, 1.f)
{
    for (int k = 0; k < 4; ++k)
    {
        fLightStrength[k] = 0.f;
        fvLightPosition[k].set(0.f, 0.f, 0.f);
        fvLightColor[k] = irr::video::SColorf(0.f, 0.f, 0.f, 1.f);
    }
}

void BumpShaderCallback::OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32)
{
    // The light positions arrive in world space; the vertex shader takes them to object
    // space. A world matrix without an inverse (a part scaled to nothing) is passed as it is.
    const irr::core::matrix4& world = services->getVideoDriver()->getTransform(irr::video::ETS_WORLD);
    irr::core::matrix4 worldInverse;
    if (!world.getInverse(worldInverse))
        worldInverse = world;

    // Sampler uniforms take texture layer indices: the base map reads layer 0 and the bump map
    // layer 1.
    const irr::s32 baseLayer = 0;
    const irr::s32 bumpLayer = 1;
    services->setPixelShaderConstant("baseMap", &baseLayer, 1);
    services->setPixelShaderConstant("bumpMap", &bumpLayer, 1);
    services->setPixelShaderConstant("matWorldInverse", worldInverse.pointer(), 16);
    for (int k = 0; k < 4; ++k)
        services->setPixelShaderConstant(kStrengthNames[k], &fLightStrength[k], 1);
    for (int k = 0; k < 4; ++k)
    {
        const irr::f32 position[3] = {fvLightPosition[k].X, fvLightPosition[k].Y, fvLightPosition[k].Z};
        services->setPixelShaderConstant(kPositionNames[k], position, 3);
    }

    setColour(services, "fvAmbient", fvAmbient);
    for (int k = 0; k < 4; ++k)
        setColour(services, kColourNames[k], fvLightColor[k]);
    services->setPixelShaderConstant("fSpecularPower", &fSpecularPower, 1);
    services->setPixelShaderConstant("fSpecularStrength", &fSpecularStrength, 1);
    services->setPixelShaderConstant("fBumpStrength", &fBumpStrength, 1);
}
