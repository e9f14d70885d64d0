#pragma once

#include "platform/sound/SoundDecoder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sound
{

// The buffer queue of a streamed source: a few short OpenAL buffers refilled from the
// decoder as they are played, looping by rewinding the decoder. All calls happen under
// the audio context's lock with the context open.
class AudioStream
{
public:
    // None when OpenAL cannot make the buffers.
    static std::unique_ptr<AudioStream> create(std::unique_ptr<SoundDecoder> decoder);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Starts from the beginning of the file; false when nothing could be queued.
    bool start(unsigned source, bool loop);
    void stop(unsigned source);
    void setLooping(bool loop) { looping = loop; }

    // Queues fresh data for the buffers already played, and restarts a source that ran
    // dry because nobody refilled it in time.
    void refill(unsigned source);
    bool isPlaying(unsigned source) const;

private:
    static constexpr std::size_t kBufferCount = 4;
    // About 0.19 s per buffer at 44.1 kHz.
    static constexpr std::size_t kFramesPerBuffer = 8192;

    explicit AudioStream(std::unique_ptr<SoundDecoder> decoder);
    bool fillBuffer(unsigned buffer);

    std::unique_ptr<SoundDecoder> decoder;
    std::array<unsigned, kBufferCount> buffers{};
    std::vector<std::int16_t> pcm;
    bool looping = false;
    bool active = false;
    bool endOfFile = false;
};

} // namespace sound
