#include "core/FreshSettingsFile.h"
#include "support/GameProcess.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"
#include "support/X11Display.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The load screen's picture sampled on a grid, to be compared with captured screens.
class LoadScreenSamples
{
public:
    LoadScreenSamples()
    {
        irr::IrrlichtDevice* device = createNullDevice();
        irr::video::IImage* picture =
            device->getVideoDriver()->createImageFromFile("media/textures/menu/load_screen.jpg");
        if (picture)
        {
            for (int gy = 1; gy < kRows; ++gy)
                for (int gx = 1; gx < kColumns; ++gx)
                    samples.push_back(picture->getPixel(gx * picture->getDimension().Width / kColumns,
                                                        gy * picture->getDimension().Height / kRows));
            picture->drop();
        }
        device->drop();
    }
    bool loaded() const { return !samples.empty(); }

    // The share of grid points where the screen shows the load screen's colour.
    double matchShare(const X11Display::Image& screen) const
    {
        if (samples.empty() || screen.width == 0)
            return 0.0;
        int matches = 0;
        size_t i = 0;
        for (int gy = 1; gy < kRows; ++gy)
            for (int gx = 1; gx < kColumns; ++gx, ++i)
            {
                const uint8_t* seen = screen.pixel(gx * screen.width / kColumns, gy * screen.height / kRows);
                const irr::video::SColor& expected = samples[i];
                bool close = std::abs(int(seen[0]) - int(expected.getRed())) < 48 &&
                             std::abs(int(seen[1]) - int(expected.getGreen())) < 48 &&
                             std::abs(int(seen[2]) - int(expected.getBlue())) < 48;
                matches += close ? 1 : 0;
            }
        return static_cast<double>(matches) / static_cast<double>(samples.size());
    }

private:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 10;
    std::vector<irr::video::SColor> samples;
};

// Captures the screen until it shows the load screen (the screen of that moment is kept
// in `screen`) or the time is up; the share of matching points seen last.
double waitForLoadScreen(X11Display& display, const LoadScreenSamples& loadScreen, X11Display::Image& screen,
                         int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    double share = 0.0;
    do
    {
        screen = display.captureScreen();
        share = loadScreen.matchShare(screen);
    } while (share <= 0.8 && std::chrono::steady_clock::now() < deadline);
    return share;
}

// A display number no X server holds: neither its lock file nor its socket exists.
int unusedDisplayNumber()
{
    int number = 4000;
    while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0 ||
           access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0)
        ++number;
    return number;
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

    const LoadScreenSamples loadScreen;
    ASSERT_TRUE(loadScreen.loaded());
    GameProcess game(dir.path());
    unsigned long window = display.waitForWindow("Brakmor", 30000);
    ASSERT_NE(window, 0u) << game.output();
    ASSERT_TRUE(game.waitForOutput("Version: 1.2.1", 10000));

    // The window opens black; the load screen follows at once and stays until the start
    // menu's first frame, seconds later.
    X11Display::Image screen;
    EXPECT_GT(waitForLoadScreen(display, loadScreen, screen, 20000), 0.8) << "the load screen should fill the window";
    screen.savePpm(dir.file("startup.ppm"));

    display.requestClose(window);
    ASSERT_TRUE(game.waitForExit(20000)) << game.output();
    EXPECT_EQ(game.exitCode(), 0) << game.output();
    EXPECT_TRUE(appearsInOrder(game.output(), {"] Brakmor Client\n", "] Version: 1.2.1\n", "] Client Exit\n"}))
        << game.output();
    EXPECT_FALSE(game.outputContains("Could not create device"));

    EXPECT_EQ(readWholeFile(dir.file("client.ini")), kFreshFile);
    struct stat info = {};
    ASSERT_EQ(stat(dir.file("client.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// No window without a display: the start ends with the status that says so (a script that
// started the game tells the player why from it), after its line and the usual exit.
TEST(Startup, WithoutADisplayReportsTheDeviceAndExitsWithTheStatusOfNoWindow)
{
    const std::vector<std::string> displays = {"DISPLAY=", "DISPLAY=:" + std::to_string(unusedDisplayNumber())};
    for (const std::string& display : displays)
    {
        SCOPED_TRACE(display);
        TempDir dir;
        linkMedia(dir.path());
        GameProcess game(dir.path(), {display});
        ASSERT_TRUE(game.waitForExit(30000)) << game.output();
        EXPECT_EQ(game.exitCode(), 2) << game.output();
        EXPECT_TRUE(
            appearsInOrder(game.output(), {"] Brakmor Client\n", "] Could not create device\n", "] Client Exit\n"}))
            << game.output();
        EXPECT_FALSE(game.outputContains("*Unhandled Exception*"));
    }
}
