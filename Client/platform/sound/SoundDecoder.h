#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace sound
{

// Reads one sound file as interleaved 16-bit frames through libsndfile (WAV, Ogg Vorbis,
// MP3 and the other formats it knows). Files come from the media tree and from maps, so
// every header value is treated as a claim: sizes follow what was really decoded.
class SoundDecoder
{
public:
    // A whole-file decode stops here (10 minutes at 48 kHz): a small compressed file can
    // expand to gigabytes of samples. Longer sounds must be streamed.
    static constexpr std::size_t kMaxWholeFrames = 48000u * 600u;

    // None (with a log line) for a missing, unreadable or unsupported file.
    static std::unique_ptr<SoundDecoder> open(const std::string& path);

    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    int channels() const { return channelCount; }
    int sampleRate() const { return rate; }
    const std::string& path() const { return filePath; }

    // Up to maxFrames frames into out (room for maxFrames * channels() samples);
    // returns the frames read, 0 at the end or on a decoding error.
    std::size_t read(std::int16_t* out, std::size_t maxFrames);
    bool rewind();

    // Decodes everything left into samples, growing the buffer chunk by chunk with what
    // was decoded. False (samples emptied) when nothing decodes or the sound is longer
    // than maxFrames.
    bool decodeAll(std::vector<std::int16_t>& samples, std::size_t maxFrames = kMaxWholeFrames);

private:
    SoundDecoder(SNDFILE* file, int channels, int sampleRate, std::string path);

    SNDFILE* file;
    int channelCount;
    int rate;
    std::string filePath;
};

} // namespace sound
