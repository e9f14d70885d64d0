/*
 * Owns the OpenAL device, the context and the list of attached sources. open and close take the
 * lock, so they never overlap a stream refill. close first frees the OpenAL objects of every
 * attached source, then destroys the context and the device. attach, detach and refillStreams rely
 * on the caller holding the lock.
 */
#include "platform/sound/AudioContext.h"

#include "core/Logger.h"
#include "platform/sound/AudioLibraryLog.h"
#include "platform/sound/AudioSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace sound
{

AudioContext::~AudioContext()
{
    close();
}

bool AudioContext::open(const std::string& deviceName)
{
    std::lock_guard<std::mutex> guard(lock);
    // Once open, a second call keeps the current device; switching devices needs close first.
    if (context)
        return true;
    // Runs before this process's first OpenAL call.
    AudioLibraryLog::quietUnlessAsked();
    if (!deviceName.empty())
    {
        device = alcOpenDevice(deviceName.c_str());
        if (!device)
            Logger::getInstance().logf(0, "Sound device \"%s\" did not open, trying the default device",
                                       deviceName.c_str());
    }
    // Reached both for an empty name and for a named device that failed.
    if (!device)
        device = alcOpenDevice(nullptr);
    if (!device)
        return false;

    context = alcCreateContext(device, nullptr);
    // Both handles are freed and nulled on failure, so isOpen stays false and a later open starts
    // fresh.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE)
    {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        return false;
    }
    // This is the name OpenAL reports, which can differ from the one requested (after the fallback
    // to the default device); it is empty when OpenAL gives none.
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    openedName = name ? name : "";
    return true;
}

void AudioContext::close()
{
    std::lock_guard<std::mutex> guard(lock);
    if (!context)
        return;
    // Sources still held elsewhere (scene nodes, the music) lose their OpenAL objects
    // now, while the context that made them still exists.
    for (AudioSource* source : sources)
        source->releaseOpenAl();
    // The released sources still call detach when they are destroyed; on the emptied list that
    // removes nothing.
    sources.clear();
    // The context stops being current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    openedName.clear();
}

void AudioContext::attach(AudioSource* source)
{
    sources.push_back(source);
}

void AudioContext::detach(AudioSource* source)
{
    // Erase-remove drops every copy of the pointer; a pointer not in the list leaves it unchanged.
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

void AudioContext::refillStreams()
{
    for (AudioSource* source : sources)
        source->refillStream();
}

} // namespace sound
