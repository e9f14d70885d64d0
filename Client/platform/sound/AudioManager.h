#pragma once

#include "platform/sound/AudioSource.h"
#include "platform/sound/Listener.h"

#include <memory>
#include <string>

namespace sound
{

class AudioContext;
class StreamThread;

// The program's sound engine: made without a device, initialised later on a chosen
// playback device (AudioDeviceList), then it makes sources from files and holds the
// listener. Without a device (none opened, not yet initialised, or shut down) it is
// silent: create() gives none and everything else does nothing harmful.
//
// Sources are owned by whoever asked for them (unique_ptr) and may outlive the manager.
// Streamed sources are refilled on a thread of the manager's own, so music keeps playing
// while the main thread is busy.
class AudioManager
{
public:
    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Opens the named playback device (empty: the default one; a name that does not open
    // falls back to the default one). Never initialises twice: on a running manager it
    // changes nothing and returns false; shutDown() first to switch devices. When no
    // device opens it logs "Could not create the sound engine" once and stays silent.
    bool initialize(const std::string& deviceName = std::string());
    bool isInitialized() const;
    // Closes the device; sources still held elsewhere become invalid and silent.
    void shutDown();
    const std::string& getDeviceName() const;

    // Once per frame; the stream thread does the real work, this only tops up streams.
    void update();

    // A source named `name` from the file at `path`, decoded whole or streamed. None for a
    // missing or undecodable file, without a device, or when OpenAL has no source left.
    std::unique_ptr<AudioSource> create(const std::string& name, const std::string& path, bool streamed);

    Listener& getListener() { return listener; }
    const Listener& getListener() const { return listener; }

private:
    std::shared_ptr<AudioContext> context;
    Listener listener;
    std::unique_ptr<StreamThread> streamThread;
    bool reportedNoDevice = false;
};

} // namespace sound
