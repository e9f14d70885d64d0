#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace sound
{

// A small thread that runs one piece of work at a fixed period until it is destroyed.
// The audio manager refills its streamed sources on it, so music keeps playing while
// the main thread is busy for seconds (loading a map).
class StreamThread
{
public:
    StreamThread(std::function<void()> work, std::chrono::milliseconds period);
    ~StreamThread();
    StreamThread(const StreamThread&) = delete;
    StreamThread& operator=(const StreamThread&) = delete;

private:
    void run();

    std::function<void()> work;
    std::chrono::milliseconds period;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

} // namespace sound
