/*
 * Streams a decoded file through a ring of four OpenAL buffers queued on one source. start rewinds
 * the decoder, then fills and queues the buffers; refill reuses the buffers OpenAL reports as
 * processed; stop detaches them all. fillBuffer is the only place that decodes, and it sets
 * endOfFile, after which no more buffers are queued. A looping stream rewinds the decoder instead
 * of ending. The active flag marks a stream that start queued and that has not run dry or been
 * stopped.
 */
#include "platform/sound/AudioStream.h"

#include <AL/al.h>

namespace sound
{

namespace
{
ALenum formatFor(int channels)
{
    // Any count other than 2 is sent as mono; the decoder only opens files with 1 or 2 channels.
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}
} // namespace

std::unique_ptr<AudioStream> AudioStream::create(std::unique_ptr<SoundDecoder> decoder)
{
    std::unique_ptr<AudioStream> stream(new AudioStream(std::move(decoder)));
    // Clears any earlier error so the check below reflects alGenBuffers alone.
    alGetError();
    alGenBuffers(static_cast<ALsizei>(kBufferCount), stream->buffers.data());
    if (alGetError() != AL_NO_ERROR)
    {
        // Zeroed because the destructor tests the first id, so buffers that were never made are
        // not deleted.
        stream->buffers.fill(0);
        return nullptr;
    }
    return stream;
}

AudioStream::AudioStream(std::unique_ptr<SoundDecoder> decoder)
    : decoder(std::move(decoder)), pcm(kFramesPerBuffer * this->decoder->channels())
{
}

AudioStream::~AudioStream()
{
    if (buffers[0] != 0)
        alDeleteBuffers(static_cast<ALsizei>(kBufferCount), buffers.data());
}

bool AudioStream::fillBuffer(unsigned buffer)
{
    const std::size_t channels = static_cast<std::size_t>(decoder->channels());
    std::size_t frames = decoder->read(pcm.data(), kFramesPerBuffer);
    // A looping stream wraps inside the buffer; one rewind per fill stops an empty file
    // from spinning here.
    if (frames < kFramesPerBuffer && looping && decoder->rewind())
        frames += decoder->read(pcm.data() + frames * channels, kFramesPerBuffer - frames);
    // A short read on a non-looping stream is the end of the file: 3000 of 8192 frames are still
    // queued, but nothing after them.
    if (frames < kFramesPerBuffer && !looping)
        endOfFile = true;
    // Zero frames means an empty file, even when looping, and leaves the buffer unfilled and
    // unqueued.
    if (frames == 0)
    {
        endOfFile = true;
        return false;
    }
    alGetError();
    alBufferData(buffer, formatFor(decoder->channels()), pcm.data(),
                 static_cast<ALsizei>(frames * channels * sizeof(std::int16_t)), decoder->sampleRate());
    return alGetError() == AL_NO_ERROR;
}

bool AudioStream::start(unsigned source, bool loop)
{
    // Unqueues whatever an earlier play left, so every buffer can be refilled from the beginning.
    stop(source);
    looping = loop;
    endOfFile = false;
    decoder->rewind();
    // Must stay off on a queued source; looping is done by rewinding the decoder in fillBuffer.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    for (unsigned buffer : buffers)
    {
        // A short file can end within the first buffers, and the remaining buffers then stay out
        // of the queue.
        if (endOfFile || !fillBuffer(buffer))
            break;
        alSourceQueueBuffers(source, 1, &buffer);
    }
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0)
        return false;
    alSourcePlay(source);
    active = true;
    return true;
}

void AudioStream::stop(unsigned source)
{
    active = false;
    alSourceStop(source);
    // Detaching the buffer unqueues everything, played or not.
    alSourcei(source, AL_BUFFER, 0);
}

void AudioStream::refill(unsigned source)
{
    if (!active)
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // Each processed buffer is queued again only with fresh data, so after the end of the file the
    // queue shrinks to empty.
    for (; processed > 0; --processed)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (!endOfFile && fillBuffer(buffer))
            alSourceQueueBuffers(source, 1, &buffer);
    }
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // A stopped source that still has buffers ran dry before this refill and is restarted; with
    // nothing queued the stream is over.
    if (state != AL_PLAYING && queued > 0)
        alSourcePlay(source);
    else if (state != AL_PLAYING)
        active = false;
}

bool AudioStream::isPlaying(unsigned source) const
{
    if (!active)
        return false;
    // Before the end of the file more data is always coming, so a starved source waiting for a
    // refill still counts as playing.
    if (!endOfFile)
        return true;
    // The last data is queued: playing until OpenAL has played it all.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace sound
