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
// Set when the last open found no server even after waiting: the next ones do not wait
// again, so a DISPLAY that names no server delays the start-up only once.
bool serverAway = false;

bool displayNamed()
{
    const char* name = std::getenv("DISPLAY");
    return name && *name;
}

Display* openWithRetries()
{
    Display* display = XOpenDisplay(nullptr);
    // Without a display name there is nothing to wait for.
    const int attempts = serverAway || !displayNamed() ? 1 : kOpenAttempts;
    for (int attempt = 1; !display && attempt < attempts; ++attempt)
    {
        std::this_thread::sleep_for(kRetryPause);
        display = XOpenDisplay(nullptr);
    }
    serverAway = display == nullptr;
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
