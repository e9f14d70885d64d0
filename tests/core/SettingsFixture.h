#pragma once

#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A Config singleton over "client.ini" in a fresh temporary folder, with a 1280x720x24
// desktop.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Config::destroyInstance();
        Config::setFileName("client.ini");
        Config::getInstance()->setDefaults(createDefaultSettingsDocument(DesktopMode{1280, 720, 24}));
    }
    void TearDown() override { Config::destroyInstance(); }

    TempDir dir;
};
