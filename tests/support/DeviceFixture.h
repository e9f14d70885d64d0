#pragma once

#include <gtest/gtest.h>
#include <irrlicht.h>

// A test fixture that owns an engine device for each test; the subclass says which driver.
class DeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new device the fixture drops after the test; null when it cannot be made.
    virtual irr::IrrlichtDevice* openDevice() = 0;

    irr::IrrlichtDevice* device = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::scene::ISceneManager* smgr = nullptr;
    irr::io::IFileSystem* fileSystem = nullptr;
};
