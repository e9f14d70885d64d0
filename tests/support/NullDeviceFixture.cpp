/*
 * Creates engine devices on the null video driver, logging errors only, both for the fixture and
 * for direct callers.
 */
#include "support/NullDeviceFixture.h"

irr::IrrlichtDevice* createNullDevice()
{
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_ERROR;
    return irr::createDeviceEx(parameters);
}

irr::IrrlichtDevice* NullDeviceFixture::openDevice()
{
    return createNullDevice();
}
