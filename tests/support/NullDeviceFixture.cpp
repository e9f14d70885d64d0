#include "support/NullDeviceFixture.h"

irr::IrrlichtDevice* createNullDevice()
{
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_ERROR;
    return irr::createDeviceEx(parameters);
}

void NullDeviceFixture::SetUp()
{
    device = createNullDevice();
    ASSERT_NE(device, nullptr);
    driver = device->getVideoDriver();
    smgr = device->getSceneManager();
    fileSystem = device->getFileSystem();
}

void NullDeviceFixture::TearDown()
{
    if (device)
        device->drop();
    device = nullptr;
}
