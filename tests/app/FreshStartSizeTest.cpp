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
} // namespace

TEST(FreshStartOnAResettingServer, EveryStartStoresTheScreensSize)
{
    std::vector<std::string> wrongStarts;
    for (int start = 1; start <= kStarts; ++start)
    {
        TempDir dir;
        linkMedia(dir.path());
        bool windowMade = false;
        {
            GameProcess game(dir.path());
            // The device settings are stored before the window is made.
            windowMade = waitPastTheWindow(game);
            if (!windowMade)
                std::cout << "start " << start << ":\n" << game.output();
        } // killed: the next start meets a server that has just lost its last client
        const std::string settings = readWholeFile(dir.file("client.ini"));
        const std::string size = settingOf(settings, "resolution_width") + "x" + settingOf(settings, "resolution_height");
        if (!windowMade || size != "1280x720")
            wrongStarts.push_back("start " + std::to_string(start) + ": " + size + (windowMade ? "" : ", no window"));
    }
    EXPECT_EQ(wrongStarts, std::vector<std::string>());
}
