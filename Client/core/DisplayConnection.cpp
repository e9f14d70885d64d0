#include "core/DisplayConnection.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
// A reset takes a few milliseconds; a server that is still away after this is gone.
constexpr int kOpenAttempts = 40;
constexpr std::chrono::milliseconds kRetryPause(50);

// The open connections in the order they were opened (start-up is on the main thread).
std::vector<Display*> openDisplays;

bool displayNamed()
{
    const char* name = std::getenv("DISPLAY");
    return name && *name;
}

Display* openWithRetries()
{
    Display* display = XOpenDisplay(nullptr);
    // Without a display name there is nothing to wait for.
    for (int attempt = 1; !display && attempt < kOpenAttempts && displayNamed(); ++attempt)
    {
        std::this_thread::sleep_for(kRetryPause);
        display = XOpenDisplay(nullptr);
    }
    return display;
}
} // namespace

DisplayConnection::DisplayConnection() : display(openWithRetries())
{
    if (display)
        openDisplays.push_back(display);
}

DisplayConnection::~DisplayConnection()
{
    if (!display)
        return;
    openDisplays.erase(std::find(openDisplays.begin(), openDisplays.end(), display));
    XCloseDisplay(display);
}

Display* DisplayConnection::current()
{
    return openDisplays.empty() ? nullptr : openDisplays.back();
}
