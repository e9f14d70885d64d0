#include "core/DisplayConnection.h"

#include "core/CrashReport.h"
#include "core/Logger.h"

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
constexpr std::chrono::seconds kHandshakeLimit(2);
// However the attempts end, the start-up waits for the display this long at most.
constexpr std::chrono::seconds kOpenPatience(20);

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

// The attempts at opening the display of one DisplayConnection. Each runs XOpenDisplay on
// a thread of its own (Xlib is thread-safe by default since 1.8), so an attempt whose
// handshake is never answered cannot hold the start-up. An attempt that is not answered in
// time is not closed when it is answered later: closing it could be the server's last
// client leaving, which resets the server under the next attempt. Such late connections
// are kept as spares and closed with the last DisplayConnection.
struct Opening
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Display*> opened;
    int started = 0;
    int refused = 0;
    bool over = false;
};

std::mutex sparesMutex;
std::vector<Display*> spareDisplays;

void keepAsSpare(Display* display)
{
    std::lock_guard<std::mutex> lock(sparesMutex);
    spareDisplays.push_back(display);
}

void closeSpares()
{
    std::lock_guard<std::mutex> lock(sparesMutex);
    for (Display* display : spareDisplays)
        XCloseDisplay(display);
    spareDisplays.clear();
}

void startAttempt(const std::shared_ptr<Opening>& opening)
{
    ++opening->started;
    std::thread([opening] {
        installCrashStackOnThisThread();
        Display* display = XOpenDisplay(nullptr);
        std::lock_guard<std::mutex> lock(opening->mutex);
        if (display && opening->over)
            keepAsSpare(display);
        else if (display)
            opening->opened.push_back(display);
        else
            ++opening->refused;
        opening->changed.notify_all();
    }).detach();
}

// The first connection the server answers; a refused attempt is tried again after a short
// pause (the server may be resetting), an unanswered one is left running beside a new one.
Display* openWithRetries()
{
    // Without a display name there is nothing to wait for.
    const int maxAttempts = serverAway || !displayNamed() ? 1 : kOpenAttempts;
    const auto deadline = std::chrono::steady_clock::now() + kOpenPatience;
    auto opening = std::make_shared<Opening>();
    std::unique_lock<std::mutex> lock(opening->mutex);
    startAttempt(opening);
    while (opening->opened.empty())
    {
        const bool settled = opening->changed.wait_for(
            lock, kHandshakeLimit, [&] { return !opening->opened.empty() || opening->refused == opening->started; });
        if (!opening->opened.empty() || opening->started >= maxAttempts || std::chrono::steady_clock::now() >= deadline)
            break;
        if (!settled)
            Logger::getInstance().logf(1, "The X display did not answer within %d s; trying again",
                                       static_cast<int>(kHandshakeLimit.count()));
        else
        {
            lock.unlock();
            std::this_thread::sleep_for(kRetryPause);
            lock.lock();
            if (!opening->opened.empty())
                break;
        }
        startAttempt(opening);
    }
    opening->over = true;
    Display* display = opening->opened.empty() ? nullptr : opening->opened.front();
    for (std::size_t i = 1; i < opening->opened.size(); ++i)
        keepAsSpare(opening->opened[i]);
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
    if (openDisplays.empty())
        closeSpares();
}

Display* DisplayConnection::current()
{
    return openDisplays.empty() ? nullptr : openDisplays.back();
}
