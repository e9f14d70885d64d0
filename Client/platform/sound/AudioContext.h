#pragma once

#include <mutex>
#include <string>
#include <vector>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace sound
{

class AudioSource;

// The OpenAL device and context of one audio manager, shared with every source the
// manager made. Sources keep it alive, so a source may outlive the manager or a device
// switch: closing the context frees the OpenAL objects of every source still attached,
// and those sources fall silent instead of touching a dead context.
//
// Every OpenAL call happens under mutex(), because the stream thread refills buffers
// while the main thread plays, stops and moves sources. open() and close() are called
// from the owning thread only.
class AudioContext
{
public:
    AudioContext() = default;
    ~AudioContext();
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    // Opens the named playback device, or the default one when the name is empty or that
    // device does not open. False when no device opens at all.
    bool open(const std::string& deviceName);
    void close();

    // Reads without the lock are safe only on the owning thread.
    bool isOpen() const { return context != nullptr; }
    const std::string& getDeviceName() const { return openedName; }

    std::mutex& mutex() { return lock; }

    // The following require mutex() to be held.
    void attach(AudioSource* source);
    void detach(AudioSource* source);
    void refillStreams();

private:
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string openedName;
    std::vector<AudioSource*> sources;
    std::mutex lock;
};

} // namespace sound
