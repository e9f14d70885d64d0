#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Runs one poll of what the frame loop would poll (the main service, the controller's
// network poll) until the condition holds; false once timeoutMs went by without it. The
// test thread plays the main thread; the timeout only keeps a broken build from hanging.
inline bool pollUntil(const std::function<void()>& pollOnce, const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pollOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
