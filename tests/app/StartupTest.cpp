#include "support/GameProcess.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"
#include "support/X11Display.h"
#include "core/FreshSettingsFile.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace
{
// The share of grid points where the screen shows the load screen's colour.
double matchLoadScreen(const X11Display::Image& screen)
{
    irr::IrrlichtDevice* device = createNullDevice();
    irr::video::IImage* picture =
        device->getVideoDriver()->createImageFromFile("media/textures/menu/load_screen.jpg");
    if (!picture)
    {
        device->drop();
        return 0.0;
    }
    int matches = 0, samples = 0;
    for (int gy = 1; gy < 10; ++gy)
        for (int gx = 1; gx < 16; ++gx, ++samples)
        {
            int sx = gx * screen.width / 16, sy = gy * screen.height / 10;
            irr::video::SColor expected = picture->getPixel(gx * picture->getDimension().Width / 16,
                                                            gy * picture->getDimension().Height / 10);
            const uint8_t* seen = screen.pixel(sx, sy);
            bool close = std::abs(int(seen[0]) - int(expected.getRed())) < 48 &&
                         std::abs(int(seen[1]) - int(expected.getGreen())) < 48 &&
                         std::abs(int(seen[2]) - int(expected.getBlue())) < 48;
            matches += close ? 1 : 0;
        }
    picture->drop();
    device->drop();
    return static_cast<double>(matches) / samples;
}

bool appearsInOrder(const std::string& text, std::initializer_list<const char*> lines)
{
    size_t at = 0;
    for (const char* line : lines)
    {
        at = text.find(line, at);
        if (at == std::string::npos)
            return false;
    }
    return true;
}
} // namespace

TEST(Startup, OpensTheWindowOnTheLoadScreenWritesFreshSettingsAndExitsCleanlyWhenClosed)
{
    TempDir dir;
    linkMedia(dir.path());
    X11Display display;
    ASSERT_TRUE(display.isOpen()) << "this test runs inside its own Xvfb";

    GameProcess game(dir.path());
    unsigned long window = display.waitForWindow("Brakmor", 30000);
    ASSERT_NE(window, 0u) << game.output();
    ASSERT_TRUE(game.waitForOutput("Version: 1.2.1", 10000));
    std::this_thread::sleep_for(std::chrono::seconds(1));

    X11Display::Image screen = display.captureScreen();
    screen.savePpm(dir.file("startup.ppm"));
    EXPECT_GT(matchLoadScreen(screen), 0.8) << "the load screen should fill the window";

    display.requestClose(window);
    ASSERT_TRUE(game.waitForExit(20000)) << game.output();
    EXPECT_EQ(game.exitCode(), 0) << game.output();
    EXPECT_TRUE(appearsInOrder(game.output(), {"] Brakmor Client\n", "] Version: 1.2.1\n", "] Client Exit\n"}))
        << game.output();
    EXPECT_FALSE(game.outputContains("Could not create device"));

    EXPECT_EQ(readWholeFile(dir.file("client.ini")), kFreshFile);
    struct stat info {};
    ASSERT_EQ(stat(dir.file("client.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Startup, WithoutADisplayReportsTheDeviceAndStillExitsCleanly)
{
    TempDir dir;
    linkMedia(dir.path());
    GameProcess game(dir.path(), {"DISPLAY="});
    ASSERT_TRUE(game.waitForExit(30000)) << game.output();
    EXPECT_EQ(game.exitCode(), 0) << game.output();
    EXPECT_TRUE(appearsInOrder(game.output(), {"] Brakmor Client\n", "] Could not create device\n", "] Client Exit\n"}))
        << game.output();
    EXPECT_FALSE(game.outputContains("*Unhandled Exception*"));
}
