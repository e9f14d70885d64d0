#pragma once

#include "core/Config.h"
#include "support/NullDeviceFixture.h"
#include "world/Map.h"
#include "world/World.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

// A World on the null device that loads maps. Settings come from a private file, so no
// test reads or writes the run folder's client.ini; a test may write that file first.
class MapWorldFixture : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        settingsPath = std::filesystem::temp_directory_path() / ("mapworld-" + std::to_string(getpid()) + ".ini");
        Config::setFileName(settingsPath.c_str());
        world = std::make_unique<World>(device);
    }
    void TearDown() override
    {
        world.reset();
        Config::destroyInstance();
        std::filesystem::remove(settingsPath);
        NullDeviceFixture::TearDown();
    }

    bool load(const char* path)
    {
        return world->getMapScene().loadMap(std::make_unique<Map>("test", path, 600, 8, false));
    }

    std::filesystem::path settingsPath;
    std::unique_ptr<World> world;
};
