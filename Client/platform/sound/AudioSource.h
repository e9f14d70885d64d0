#pragma once

#include <irrlicht.h>

#include <memory>
#include <string>

namespace sound
{

class AudioContext;
class AudioStream;

// One playable sound made by the AudioManager from a file: either decoded whole into one
// buffer or streamed from the file (music). It plays in 2D (no position, no fall-off) or
// at a 3D position with OpenAL's distance model: the volume is full up to the minimum
// distance and falls with the rolloff factor towards the maximum distance. Its volume is
// scaled by the listener's master volume.
//
// Destroying the source stops and frees it. A source that outlives its device (the
// manager shut down or switched devices) is no longer valid: it keeps its settings,
// plays nothing and reports itself stopped.
//
// Positions are in the scene's coordinates, passed to OpenAL unchanged; see Listener.
class AudioSource
{
public:
    // None (with a log line) for a missing or undecodable file, without an open device,
    // or when OpenAL has no source left.
    static std::unique_ptr<AudioSource> create(std::shared_ptr<AudioContext> context, const std::string& name,
                                               const std::string& path, bool streamed);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::string& getName() const { return name; }
    bool isValid() const;

    // Both start from the beginning of the sound, also when it is already playing.
    void play2d(bool loop);
    // strength: how far the sound carries; the rolloff factor becomes 1 / strength
    // (strength 0 or less: no fall-off at all).
    void play3d(const irr::core::vector3df& position, float strength, bool loop);
    void stop();

    bool isPlaying() const;
    // Played at least once and not playing any more; a source never played is neither
    // playing nor stopped.
    bool isStopped() const;

    void setLooping(bool loop);
    bool isLooping() const { return looping; }

    void setPosition(const irr::core::vector3df& position);
    const irr::core::vector3df& getPosition() const { return position; }

    // 0 to 1; values outside are clamped, a non-number counts as 0.
    void setVolume(float volume);
    float getVolume() const { return volume; }

    // Negative or non-finite values are ignored.
    void setMinDistance(float distance);
    float getMinDistance() const { return minDistance; }
    void setMaxDistance(float distance);
    float getMaxDistance() const { return maxDistance; }
    void setRolloffFactor(float factor);
    float getRolloffFactor() const { return rolloffFactor; }
    void setStrength(float strength);
    float getStrength() const;

private:
    friend class AudioContext;

    AudioSource(std::shared_ptr<AudioContext> context, std::string name, unsigned sourceId, unsigned bufferId,
                std::unique_ptr<AudioStream> stream);
    static std::unique_ptr<AudioSource> createLocked(const std::shared_ptr<AudioContext>& context,
                                                     const std::string& name, std::unique_ptr<AudioStream> stream,
                                                     unsigned bufferId);
    void play(bool loop);
    void applyPlacement();
    // Called by the context under its lock.
    void releaseOpenAl();
    void refillStream();

    std::shared_ptr<AudioContext> context;
    std::string name;
    unsigned sourceId;
    unsigned bufferId;
    std::unique_ptr<AudioStream> stream;

    irr::core::vector3df position;
    float volume = 1.0f;
    float minDistance = 1.0f;
    float maxDistance;
    float rolloffFactor = 1.0f;
    bool looping = false;
    bool flat = false;
    bool started = false;
};

} // namespace sound
