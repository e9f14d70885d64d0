#include "support/OpenGlDeviceFixture.h"

#include "core/Globals.h"

irr::IrrlichtDevice* createOpenGlDevice(irr::core::dimension2du windowSize, irr::IEventReceiver* receiver)
{
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_OPENGL;
    parameters.WindowSize = windowSize;
    parameters.LoggingLevel = irr::ELL_ERROR;
    parameters.EventReceiver = receiver;
    return irr::createDeviceEx(parameters);
}

void createGlobalOpenGlDevice(irr::core::dimension2du windowSize, irr::IEventReceiver* receiver)
{
    gDevice = createOpenGlDevice(windowSize, receiver);
    gSceneManager = gDevice ? gDevice->getSceneManager() : nullptr;
}

irr::IrrlichtDevice* OpenGlDeviceFixture::openDevice()
{
    return createOpenGlDevice(windowSize);
}
