#include "core/DisplayConnection.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// A reset takes a few milliseconds; a server that is still away after this is gone.
constexpr int kOpenAttempts = 40;
constexpr std::chrono::milliseconds kRetryPause(50);
// A connection that arrives while the server resets can be accepted and then never
// answered: the handshake waits without end. Past this the attempt is given up.
constexpr std::chrono::seconds kHandshakeLimit(3);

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

// One attempt at XOpenDisplay that gives up after kHandshakeLimit. The attempt runs on a
// thread of its own (Xlib is thread-safe by default since 1.8); a given-up attempt closes
// whatever it opens later itself, so nothing leaks into the caller.
Display* openOnce()
{
    struct Attempt
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool abandoned = false;
        Display* display = nullptr;
    };
    auto attempt = std::make_shared<Attempt>();
    std::thread([attempt] {
        Display* display = XOpenDisplay(nullptr);
        std::lock_guard<std::mutex> lock(attempt->mutex);
        if (attempt->abandoned)
        {
            if (display)
                XCloseDisplay(display);
            return;
        }
        attempt->display = display;
        attempt->done = true;
        attempt->finished.notify_one();
    }).detach();
    std::unique_lock<std::mutex> lock(attempt->mutex);
    if (!attempt->finished.wait_for(lock, kHandshakeLimit, [&] { return attempt->done; }))
        attempt->abandoned = true;
    return attempt->display;
}

Display* openWithRetries()
{
    Display* display = openOnce();
    // Without a display name there is nothing to wait for.
    const int attempts = serverAway || !displayNamed() ? 1 : kOpenAttempts;
    for (int attempt = 1; !display && attempt < attempts; ++attempt)
    {
        std::this_thread::sleep_for(kRetryPause);
        display = openOnce();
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
