/*
 * Ties the shared AudioContext, the listener and a StreamThread together. initialize opens the
 * device, applies the listener and starts a thread that refills streams every 20 ms under the
 * context lock. shutDown stops that thread before closing the context. update does the same refill
 * from the caller's thread.
 */
#include "platform/sound/AudioManager.h"

#include "core/Logger.h"
#include "platform/sound/AudioContext.h"
#include "platform/sound/StreamThread.h"

namespace sound
{

namespace
{
// Each stream buffer lasts about 190 ms; refilling five times as often keeps well ahead.
constexpr std::chrono::milliseconds kStreamPeriod{20};
} // namespace

AudioManager::AudioManager() : context(std::make_shared<AudioContext>()), listener(context) {}

AudioManager::~AudioManager()
{
    shutDown();
}

bool AudioManager::initialize(const std::string& deviceName)
{
    if (context->isOpen())
    {
        Logger::getInstance().log(0, "The sound manager is already initialised");
        return false;
    }
    if (!context->open(deviceName))
    {
        // The flag stays set after the first failure, so repeated attempts log the line once per
        // manager.
        if (!reportedNoDevice)
            Logger::getInstance().log(1, "Could not create the sound engine");
        reportedNoDevice = true;
        return false;
    }
    // Called only after a successful open, so the listener's state reaches the new context.
    listener.apply();
    // The lambda holds its own share of the context, so the mutex it locks lives as long as the
    // thread does.
    std::shared_ptr<AudioContext> shared = context;
    streamThread = std::make_unique<StreamThread>(
        [shared] {
            std::lock_guard<std::mutex> guard(shared->mutex());
            shared->refillStreams();
        },
        kStreamPeriod);
    return true;
}

bool AudioManager::isInitialized() const
{
    return context->isOpen();
}

void AudioManager::shutDown()
{
    // The thread goes first: it must not refill sources whose buffers are being freed.
    streamThread.reset();
    context->close();
}

const std::string& AudioManager::getDeviceName() const
{
    return context->getDeviceName();
}

void AudioManager::update()
{
    std::lock_guard<std::mutex> guard(context->mutex());
    // Checked under the lock because the context may have been closed; a closed context has no
    // sources left to refill.
    if (context->isOpen())
        context->refillStreams();
}

std::unique_ptr<AudioSource> AudioManager::create(const std::string& name, const std::string& path, bool streamed)
{
    // AudioSource::create gives null on a closed context, which keeps an uninitialised or
    // shut-down manager silent.
    return AudioSource::create(context, name, path, streamed);
}

} // namespace sound
