/*
 * Calls the work, then sleeps for the period, until destruction. The destructor sets stopping
 * under the lock and notifies, which ends a sleep at once before the thread is joined.
 */
#include "platform/sound/StreamThread.h"

#include "core/CrashReport.h"

namespace sound
{

StreamThread::StreamThread(std::function<void()> work, std::chrono::milliseconds period)
    : work(std::move(work)), period(period), thread(&StreamThread::run, this)
{
}

StreamThread::~StreamThread()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void StreamThread::run()
{
    installCrashStackOnThisThread();
    std::unique_lock<std::mutex> guard(lock);
    while (!stopping)
    {
        guard.unlock();
        work();
        guard.lock();
        // If stopping was set during the work, the predicate is already true and no sleep follows.
        wake.wait_for(guard, period, [this] { return stopping; });
    }
}

} // namespace sound
