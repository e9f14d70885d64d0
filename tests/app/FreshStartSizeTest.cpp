// Fresh starts of the real program on an X server that resets whenever its last client
// leaves (Xvfb's default, and so xvfb-run). The start-up opens and closes several display
// connections of its own (the desktop query, the engine's mode query, the window); every
// start must still store the screen's size, 1280x720, never the desktop query's fallback.
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr int kStarts = 20;
const char* const kAfterTheWindow = "] New Player\n"; // the World's local player

// Waits until the start has passed the window's creation (true) or has ended without.
bool waitPastTheWindow(GameProcess& game)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (game.outputContains(kAfterTheWindow))
            return true;
        if (game.waitForExit(50))
            return game.outputContains(kAfterTheWindow);
    }
    return false;
}

// The value of key in the settings text, or "" when it is missing.
std::string settingOf(const std::string& settings, const std::string& key)
{
    const std::string prefix = "\n" + key + "=";
    size_t at = settings.find(prefix);
    if (at == std::string::npos)
        return "";
    at += prefix.size();
    return settings.substr(at, settings.find_first_of("\r\n", at) - at);
}
// One fresh start in its own folder: the size it stored ("WxH", "x" when none), whether it
// got past the window, and whether the X server itself stopped answering (the game says so).
struct StartResult
{
    std::string size;
    bool windowMade = false;
    bool serverSilent = false;
};

StartResult startOnce(int start)
{
    StartResult result;
    TempDir dir;
    linkMedia(dir.path());
    {
        GameProcess game(dir.path());
        // The device settings are stored before the window is made.
        result.windowMade = waitPastTheWindow(game);
        result.serverSilent = game.outputContains("The X display did not answer");
        if (!result.windowMade)
            std::cout << "start " << start << ":\n" << game.output();
    } // killed: the next start meets a server that has just lost its last client
    const std::string settings = readWholeFile(dir.file("client.ini"));
    result.size = settingOf(settings, "resolution_width") + "x" + settingOf(settings, "resolution_height");
    return result;
}
} // namespace

TEST(FreshStartOnAResettingServer, EveryStartStoresTheScreensSize)
{
    // Under a heavy load Xvfb has been seen to answer no new client for tens of seconds after
    // a reset. The game gives up on such a server, which is not what this test is about: such
    // a start is counted apart and made again, at most twice.
    constexpr int kSilentServerRetries = 2;
    std::vector<std::string> wrongStarts;
    int silentServerStarts = 0;
    for (int start = 1; start <= kStarts; ++start)
    {
        StartResult result = startOnce(start);
        for (int retry = 0; retry < kSilentServerRetries && !result.windowMade && result.serverSilent; ++retry)
        {
            ++silentServerStarts;
            result = startOnce(start);
        }
        if (!result.windowMade || result.size != "1280x720")
            wrongStarts.push_back("start " + std::to_string(start) + ": " + result.size +
                                  (result.windowMade ? "" : ", no window"));
    }
    EXPECT_EQ(wrongStarts, std::vector<std::string>());
    if (silentServerStarts > 0)
        std::cout << silentServerStarts << " start(s) made again after the X server stopped answering\n";
}
