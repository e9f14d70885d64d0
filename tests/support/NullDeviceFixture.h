#pragma once

#include <gtest/gtest.h>
#include <irrlicht.h>

// A test fixture that owns an engine device with the null driver: file system, scene
// manager, GUI environment and mesh loaders, but no window.
class NullDeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    irr::IrrlichtDevice* device = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::scene::ISceneManager* smgr = nullptr;
    irr::io::IFileSystem* fileSystem = nullptr;
};

// Creates a null device the caller must drop.
irr::IrrlichtDevice* createNullDevice();
