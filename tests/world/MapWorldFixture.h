#pragma once

#include "core/Config.h"
#include "support/NullDeviceFixture.h"
#include "world/Map.h"
#include "world/World.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

// A World on the device of the fixture it builds on (the null device unless a test needs
// pixels) that loads maps. Settings come from a private file, so no test reads or writes
// the run folder's client.ini; a test may write that file first.
template <class DeviceFixtureBase>
class MapWorldOn : public DeviceFixtureBase
{
protected:
    using DeviceFixtureBase::DeviceFixtureBase;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DeviceFixtureBase::SetUp());
        settingsPath = std::filesystem::temp_directory_path() / ("mapworld-" + std::to_string(getpid()) + ".ini");
        Config::setFileName(settingsPath.c_str());
        world = std::make_unique<World>(this->device);
    }
    void TearDown() override
    {
        world.reset();
        Config::destroyInstance();
        std::filesystem::remove(settingsPath);
        DeviceFixtureBase::TearDown();
    }

    bool load(const char* path)
    {
        return world->getMapScene().loadMap(std::make_unique<Map>("test", path, 600, 8, false));
    }

    std::filesystem::path settingsPath;
    std::unique_ptr<World> world;
};

using MapWorldFixture = MapWorldOn<NullDeviceFixture>;
