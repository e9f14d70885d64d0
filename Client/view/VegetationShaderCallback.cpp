/*
 * Feeds the wind shader each time its material is set: the combined transform, then the callback's
 * clock and wind strength as single floats.
 */
#include "view/VegetationShaderCallback.h"

#include <IMaterialRendererServices.h>
#include <IVideoDriver.h>
#include <matrix4.h>

void VegetationShaderCallback::OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32)
{
    irr::video::IVideoDriver* driver = services->getVideoDriver();
    // Projection times view times world: the product takes object space straight to clip space.
    irr::core::matrix4 modelViewProjection = driver->getTransform(irr::video::ETS_PROJECTION);
    modelViewProjection *= driver->getTransform(irr::video::ETS_VIEW);
    modelViewProjection *= driver->getTransform(irr::video::ETS_WORLD);
    services->setVertexShaderConstant("ModelViewProjectionMatrix", modelViewProjection.pointer(), 16);
    services->setVertexShaderConstant("time", &time, 1);
    services->setVertexShaderConstant("windStrength", &windStrength, 1);
}
