/*
 * Checks that reading the device section of the settings yields creation parameters the machine
 * can honour, and that every correction is also written back to the settings file. A table of
 * cases each writes its driver, size and fullscreen text into a fresh default document, calls
 * readDeviceSettings, then compares the parameters and what client.ini holds afterwards. The
 * fixture presents a 1920x1080, 32-bit desktop, which is the bound each correction is measured
 * against. A second test covers depth bits, antialiasing, stencil, vsync and the logging level.
 */
#include "core/CIrrIniStub.h"
#include "core/DefaultSettings.h"
#include "core/DesktopMode.h"
#include "app/DeviceFactory.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
struct DeviceCase
{
    // Label passed to SCOPED_TRACE, so a failing expectation names its case.
    const char* name;
    // The four texts written into the device section before reading, exactly as a user's file
    // could hold them.
    const char* driver;
    const char* width;
    const char* height;
    const char* fullscreen;
    // expected creation parameters
    irr::video::E_DRIVER_TYPE createdDriver;
    // Expected window size; an oversized or zero dimension yields the whole 1920x1080 desktop,
    // fullscreen.
    irr::u32 windowWidth;
    irr::u32 windowHeight;
    bool createdFullscreen;
    // expected stored values afterwards
    const char* storedDriver;
    const char* storedWidth;
    const char* storedHeight;
    const char* storedFullscreen;
};

// Every case expects OpenGL to be created whatever the driver text; only the stored driver differs
// between cases.
const DeviceCase kCases[] = {
    {"fresh file", "EDT_DIRECT3D9", "1920", "1080", "true", irr::video::EDT_OPENGL, 1920, 1080, true,
     "EDT_DIRECT3D9", "1920", "1080", "true"},
    {"width too large", "EDT_OPENGL", "4000", "600", "false", irr::video::EDT_OPENGL, 1920, 1080, true,
     "EDT_OPENGL", "1920", "600", "true"},
    {"height too large", "EDT_OPENGL", "1280", "5000", "false", irr::video::EDT_OPENGL, 1920, 1080, true,
     "EDT_OPENGL", "1280", "1080", "true"},
    {"zero width", "EDT_OPENGL", "0", "720", "false", irr::video::EDT_OPENGL, 1920, 1080, true, "EDT_OPENGL",
     "1920", "720", "true"},
    {"windowed fits", "edt_opengl", "1280", "720", "false", irr::video::EDT_OPENGL, 1280, 720, false,
     "edt_opengl", "1280", "720", "false"},
    {"unknown driver", "EDT_VULKAN", "800", "600", "false", irr::video::EDT_OPENGL, 800, 600, false,
     "EDT_DIRECT3D9", "800", "600", "false"},
    {"software driver", "EDT_SOFTWARE", "800", "600", "false", irr::video::EDT_OPENGL, 800, 600, false,
     "EDT_DIRECT3D9", "800", "600", "false"},
    {"direct3d 8 keeps its text", "EDT_DIRECT3D8", "800", "600", "false", irr::video::EDT_OPENGL, 800, 600,
     false, "EDT_DIRECT3D8", "800", "600", "false"},
};

class DeviceSettings : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        DesktopMode desktop {1920, 1080, 32};
        setDesktopModeOverride(&desktop);
    }
    void TearDown() override
    {
        setDesktopModeOverride(nullptr);
        NullDeviceFixture::TearDown();
    }
};
} // namespace

TEST_F(DeviceSettings, CorrectsWhatTheMachineCannotHonourAndStoresTheCorrections)
{
    for (const DeviceCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Each case starts from a new default document for the same desktop, so no case's
        // corrections carry into the next.
        EngineRef<irr::io::IrrIni> ini = createDefaultSettingsDocument(DesktopMode {1920, 1080, 32});
        ini->setFileSystem(fileSystem);
        // A relative name; CIrrIniStub below reloads the same name, which is how the test sees
        // what readDeviceSettings saved.
        ini->setFileName("client.ini");
        ini->setValue("device", "driver", c.driver);
        ini->setValue("device", "resolution_width", c.width);
        ini->setValue("device", "resolution_height", c.height);
        ini->setValue("device", "fullscreen", c.fullscreen);

        irr::SIrrlichtCreationParameters parameters = readDeviceSettings(ini.get(), nullptr);
        EXPECT_EQ(parameters.DriverType, c.createdDriver);
        EXPECT_EQ(parameters.WindowSize, irr::core::dimension2du(c.windowWidth, c.windowHeight));
        EXPECT_EQ(parameters.Fullscreen, c.createdFullscreen);

        // Reads the file back, not the in-memory document, so the expectations prove the
        // corrections were saved.
        irr::io::CIrrIniStub saved("client.ini");
        ASSERT_TRUE(saved.load()) << "the corrections are written to the file";
        EXPECT_STREQ(saved.getValue("device", "driver"), c.storedDriver);
        EXPECT_STREQ(saved.getValue("device", "resolution_width"), c.storedWidth);
        EXPECT_STREQ(saved.getValue("device", "resolution_height"), c.storedHeight);
        EXPECT_STREQ(saved.getValue("device", "fullscreen"), c.storedFullscreen);
    }
}

TEST_F(DeviceSettings, ReadsDepthStencilAntialiasAndVsync)
{
    TempDir dir;
    EngineRef<irr::io::IrrIni> ini = createDefaultSettingsDocument(DesktopMode {1920, 1080, 32});
    ini->setFileSystem(fileSystem);
    ini->setFileName("client.ini");
    // A depth of 0 becomes 32, the desktop's depth, both in the parameters and in the document
    // itself.
    ini->setValue("device", "bits", "0");
    ini->setValue("device", "antialias", "4");
    ini->setValue("device", "stencil", "true");
    ini->setValue("device", "vsync", "false");

    irr::SIrrlichtCreationParameters parameters = readDeviceSettings(ini.get(), nullptr);
    EXPECT_EQ(parameters.Bits, 32);
    EXPECT_STREQ(ini->getValue("device", "bits"), "32");
    EXPECT_EQ(parameters.AntiAlias, 4);
    EXPECT_TRUE(parameters.Stencilbuffer);
    EXPECT_FALSE(parameters.Vsync);
    // Logging level is not set in the document, yet ELL_ERROR is expected.
    EXPECT_EQ(parameters.LoggingLevel, irr::ELL_ERROR);
}
