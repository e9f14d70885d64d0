/*
 * Creates engine devices on the OpenGL driver at a given window size, logging errors only. The
 * fixture calls it without an event receiver.
 */
#include "support/OpenGlDeviceFixture.h"

irr::IrrlichtDevice* createOpenGlDevice(irr::core::dimension2du windowSize, irr::IEventReceiver* receiver)
{
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_OPENGL;
    parameters.WindowSize = windowSize;
    parameters.LoggingLevel = irr::ELL_ERROR;
    parameters.EventReceiver = receiver;
    return irr::createDeviceEx(parameters);
}

irr::IrrlichtDevice* OpenGlDeviceFixture::openDevice()
{
    return createOpenGlDevice(windowSize);
}
