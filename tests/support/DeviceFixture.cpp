/*
 * SetUp makes the subclass's device, stops the test if that fails, and caches its driver, scene
 * manager and file system; TearDown drops the device.
 */
#include "support/DeviceFixture.h"

void DeviceFixture::SetUp()
{
    device = openDevice();
    ASSERT_NE(device, nullptr);
    driver = device->getVideoDriver();
    smgr = device->getSceneManager();
    fileSystem = device->getFileSystem();
}

void DeviceFixture::TearDown()
{
    if (device)
        device->drop();
    device = nullptr;
}
