/*
 * Wraps one OpenAL source, playing either one fully decoded buffer or an AudioStream. create
 * decodes outside the context lock, then under it makes the buffer or stream and calls
 * createLocked, which generates the source, applies its placement and attaches it to the context.
 * The public methods that touch OpenAL take the context lock and leave OpenAL alone once sourceId
 * is 0 (released, or the context closed). Most of them still record settings such as looping,
 * volume, position and distances in members. applyPlacement pushes all of these settings together,
 * at creation and on each play.
 */
#include "platform/sound/AudioSource.h"

#include "core/Logger.h"
#include "platform/sound/AudioContext.h"
#include "platform/sound/AudioStream.h"
#include "platform/sound/SoundDecoder.h"

#include <AL/al.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

namespace sound
{

namespace
{
// Running out of OpenAL sources is worth one visible line per process; later failures
// go to the detail log so that a busy battle does not flood the output.
std::atomic<bool> reportedOutOfSources{false};

bool decodesSomething(SoundDecoder& decoder)
{
    // The buffer has room for 1024 samples per channel; for stereo that is 2048 values.
    std::vector<std::int16_t> probe(1024u * static_cast<std::size_t>(decoder.channels()));
    bool decoded = decoder.read(probe.data(), 1024) > 0;
    if (!decoded)
        Logger::getInstance().logf(1, "Could not decode sound \"%s\"", decoder.path().c_str());
    // The probe moved the decoder forward, so it is rewound for the stream; a failed rewind
    // rejects the file too.
    return decoded && decoder.rewind();
}

// Requires the context lock. 0 when OpenAL refuses the buffer.
unsigned makeBuffer(const std::vector<std::int16_t>& samples, const SoundDecoder& decoder)
{
    // Clears any earlier error, so the checks below see only the errors of these calls.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    // Any channel count other than 2 is uploaded as mono. The size is in bytes: 44100 stereo
    // frames are 88200 samples, or 176400 bytes.
    alBufferData(buffer, decoder.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), decoder.sampleRate());
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

float clampVolume(float volume)
{
    // The negated test also catches NaN, so NaN and negative volumes become 0. A volume above 1 is
    // cut to 1, so 1.5 gives 1.
    if (!(volume > 0.0f))
        return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

bool isUsableDistance(float value)
{
    // Negative, infinite and NaN values fail, and the setters then ignore the call.
    return std::isfinite(value) && value >= 0.0f;
}
} // namespace

std::unique_ptr<AudioSource> AudioSource::create(std::shared_ptr<AudioContext> context, const std::string& name,
                                                 const std::string& path, bool streamed)
{
    // Checked early to skip decoding when there is no device; it is checked again under the lock
    // because close may run meanwhile.
    if (!context || !context->isOpen())
        return nullptr;
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(path);
    if (!decoder)
        return nullptr;
    // Decoding happens outside the lock so that the stream thread is never held up by it.
    std::vector<std::int16_t> samples;
    // A streamed sound only proves that its first block decodes; a whole sound is decoded
    // completely into samples.
    if (streamed ? !decodesSomething(*decoder) : !decoder->decodeAll(samples))
        return nullptr;

    std::lock_guard<std::mutex> guard(context->mutex());
    if (!context->isOpen())
        return nullptr;
    if (streamed)
    {
        std::unique_ptr<AudioStream> stream = AudioStream::create(std::move(decoder));
        if (!stream)
        {
            Logger::getInstance().logf(1, "Could not load sound \"%s\"", path.c_str());
            return nullptr;
        }
        // A streamed source has no single buffer of its own, so it passes buffer id 0.
        return createLocked(context, name, std::move(stream), 0);
    }
    unsigned buffer = makeBuffer(samples, *decoder);
    if (buffer == 0)
    {
        Logger::getInstance().logf(1, "Could not load sound \"%s\"", path.c_str());
        return nullptr;
    }
    return createLocked(context, name, nullptr, buffer);
}

std::unique_ptr<AudioSource> AudioSource::createLocked(const std::shared_ptr<AudioContext>& context,
                                                       const std::string& name, std::unique_ptr<AudioStream> stream,
                                                       unsigned bufferId)
{
    alGetError();
    ALuint sourceId = 0;
    alGenSources(1, &sourceId);
    if (alGetError() != AL_NO_ERROR)
    {
        // exchange returns the previous value, so only the first failure on any thread logs at the
        // visible level.
        bool first = !reportedOutOfSources.exchange(true);
        Logger::getInstance().logf(first ? 1 : 0, "Out of sound sources: \"%s\" is not played", name.c_str());
        // No source will own the whole-sound buffer, so it is freed here; a stream is destroyed
        // when the function returns, still under the lock.
        if (bufferId != 0)
            alDeleteBuffers(1, &bufferId);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<AudioSource> source(new AudioSource(context, name, sourceId, bufferId, std::move(stream)));
    if (bufferId != 0)
        alSourcei(sourceId, AL_BUFFER, static_cast<ALint>(bufferId));
    // Pushes the starting placement, gain and distances to the new source.
    source->applyPlacement();
    // Once attached, the source is refilled by refillStreams, and close can free its OpenAL
    // objects.
    context->attach(source.get());
    return source;
}

// maxDistance starts at the largest float, so there is no distance limit until one is set.
AudioSource::AudioSource(std::shared_ptr<AudioContext> context, std::string name, unsigned sourceId, unsigned bufferId,
                         std::unique_ptr<AudioStream> stream)
    : context(std::move(context)), name(std::move(name)), sourceId(sourceId), bufferId(bufferId),
      stream(std::move(stream)), maxDistance(std::numeric_limits<float>::max())
{
}

AudioSource::~AudioSource()
{
    // detach and the OpenAL calls both need the lock. After close, sourceId is already 0, so only
    // detach runs, and it finds nothing.
    std::lock_guard<std::mutex> guard(context->mutex());
    if (sourceId != 0)
        releaseOpenAl();
    context->detach(this);
}

void AudioSource::releaseOpenAl()
{
    // The source is stopped and its buffer unbound before anything is deleted, so the buffer is no
    // longer in use when it is freed.
    alSourceStop(sourceId);
    alSourcei(sourceId, AL_BUFFER, 0);
    alDeleteSources(1, &sourceId);
    sourceId = 0;
    stream.reset();
    if (bufferId != 0)
        alDeleteBuffers(1, &bufferId);
    bufferId = 0;
}

void AudioSource::refillStream()
{
    // A stream is refilled only while its source still exists.
    if (stream && sourceId != 0)
        stream->refill(sourceId);
}

bool AudioSource::isValid() const
{
    // The lock is needed because close on another thread can zero sourceId.
    std::lock_guard<std::mutex> guard(context->mutex());
    return sourceId != 0;
}

void AudioSource::play2d(bool loop)
{
    // flat must be set before play, because play's applyPlacement reads it.
    flat = true;
    play(loop);
}

void AudioSource::play3d(const irr::core::vector3df& newPosition, float strength, bool loop)
{
    flat = false;
    position = newPosition;
    // setStrength takes and releases the lock itself; play then takes it again.
    setStrength(strength);
    play(loop);
}

void AudioSource::play(bool loop)
{
    std::lock_guard<std::mutex> guard(context->mutex());
    // looping and started are recorded even without a source, so isStopped can still report that
    // play was asked for.
    looping = loop;
    started = true;
    if (sourceId == 0)
        return;
    // The placement is applied again on every play, because flat and position may have changed
    // since the last one.
    applyPlacement();
    if (stream)
    {
        stream->start(sourceId, loop);
        return;
    }
    // Stopping first makes a sound that is already playing restart from its beginning.
    alSourceStop(sourceId);
    alSourcei(sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(sourceId);
}

void AudioSource::stop()
{
    std::lock_guard<std::mutex> guard(context->mutex());
    if (sourceId == 0)
        return;
    if (stream)
        stream->stop(sourceId);
    else
        alSourceStop(sourceId);
}

bool AudioSource::isPlaying() const
{
    std::lock_guard<std::mutex> guard(context->mutex());
    if (sourceId == 0)
        return false;
    if (stream)
        return stream->isPlaying(sourceId);
    ALint state = AL_STOPPED;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool AudioSource::isStopped() const
{
    // isPlaying releases the lock before it is taken again here, which the non-recursive mutex
    // requires. A live source that was never played is not stopped; a released source always is.
    if (isPlaying())
        return false;
    std::lock_guard<std::mutex> guard(context->mutex());
    return started || sourceId == 0;
}

void AudioSource::setLooping(bool loop)
{
    std::lock_guard<std::mutex> guard(context->mutex());
    looping = loop;
    if (sourceId == 0)
        return;
    if (stream)
        stream->setLooping(loop);
    else
        alSourcei(sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::setPosition(const irr::core::vector3df& newPosition)
{
    // A position with any non-finite coordinate is ignored as a whole, and the last finite one is
    // kept.
    if (!std::isfinite(newPosition.X) || !std::isfinite(newPosition.Y) || !std::isfinite(newPosition.Z))
        return;
    std::lock_guard<std::mutex> guard(context->mutex());
    position = newPosition;
    // A flat source stays on the listener; the stored position is used when the source is next
    // placed as a 3D sound.
    if (sourceId != 0 && !flat)
        alSource3f(sourceId, AL_POSITION, position.X, position.Y, position.Z);
}

void AudioSource::setVolume(float newVolume)
{
    std::lock_guard<std::mutex> guard(context->mutex());
    volume = clampVolume(newVolume);
    if (sourceId != 0)
        alSourcef(sourceId, AL_GAIN, volume);
}

void AudioSource::setMinDistance(float distance)
{
    if (!isUsableDistance(distance))
        return;
    std::lock_guard<std::mutex> guard(context->mutex());
    minDistance = distance;
    if (sourceId != 0)
        alSourcef(sourceId, AL_REFERENCE_DISTANCE, minDistance);
}

void AudioSource::setMaxDistance(float distance)
{
    if (!isUsableDistance(distance))
        return;
    std::lock_guard<std::mutex> guard(context->mutex());
    maxDistance = distance;
    if (sourceId != 0)
        alSourcef(sourceId, AL_MAX_DISTANCE, maxDistance);
}

void AudioSource::setRolloffFactor(float factor)
{
    if (!isUsableDistance(factor))
        return;
    std::lock_guard<std::mutex> guard(context->mutex());
    rolloffFactor = factor;
    // As with the position, a flat source keeps rolloff 0 and only stores the new factor.
    if (sourceId != 0 && !flat)
        alSourcef(sourceId, AL_ROLLOFF_FACTOR, rolloffFactor);
}

void AudioSource::setStrength(float strength)
{
    if (std::isnan(strength))
        return;
    // NaN is ignored. A positive strength becomes its inverse, so strength 4 gives rolloff 0.25.
    // Zero, a negative strength and +infinity all give rolloff 0, which means no fading.
    setRolloffFactor(strength > 0.0f ? 1.0f / strength : 0.0f);
}

float AudioSource::getStrength() const
{
    // The inverse mapping: rolloff 0.25 reads back as 4, and rolloff 0 reads back as 0.
    return rolloffFactor > 0.0f ? 1.0f / rolloffFactor : 0.0f;
}

void AudioSource::applyPlacement()
{
    // A 2D sound sits on the listener and never fades with distance.
    alSourcei(sourceId, AL_SOURCE_RELATIVE, flat ? AL_TRUE : AL_FALSE);
    if (flat)
        alSource3f(sourceId, AL_POSITION, 0.0f, 0.0f, 0.0f);
    else
        alSource3f(sourceId, AL_POSITION, position.X, position.Y, position.Z);
    // The stored rolloffFactor stays untouched for a flat sound, ready for a later 3D play.
    alSourcef(sourceId, AL_ROLLOFF_FACTOR, flat ? 0.0f : rolloffFactor);
    alSourcef(sourceId, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(sourceId, AL_MAX_DISTANCE, maxDistance);
    alSourcef(sourceId, AL_GAIN, volume);
}

} // namespace sound
