#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls until the condition holds. The deadline only keeps a broken build from hanging
// the suite; no test depends on how fast the condition comes true.
inline bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
