/*
 * Wraps one libsndfile handle. open refuses headers whose channel count or rate OpenAL cannot
 * take. read and rewind serve streaming, and decodeAll loads a whole file for a single buffer. The
 * destructor closes the handle.
 */
#include "platform/sound/SoundDecoder.h"

#include "core/Logger.h"

#include <sndfile.h>

namespace sound
{

namespace
{
// OpenAL takes mono and stereo 16-bit data; rates outside this range are broken headers.
constexpr int kMaxChannels = 2;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
// Frames decoded per step of a whole-file decode.
constexpr std::size_t kChunkFrames = 16384;
} // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::open(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
    {
        // With a null handle, sf_strerror reports why the last sf_open failed.
        Logger::getInstance().logf(1, "Could not open sound \"%s\": %s", path.c_str(), sf_strerror(nullptr));
        return nullptr;
    }
    // A 6-channel file or a 500 Hz header is refused here, and the handle is closed before
    // returning.
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate || info.samplerate > kMaxRate)
    {
        Logger::getInstance().logf(1, "Unsupported sound \"%s\": %d channels at %d Hz", path.c_str(), info.channels,
                                   info.samplerate);
        sf_close(file);
        return nullptr;
    }
    return std::unique_ptr<SoundDecoder>(new SoundDecoder(file, info.channels, info.samplerate, path));
}

SoundDecoder::SoundDecoder(SNDFILE* file, int channels, int sampleRate, std::string path)
    : file(file), channelCount(channels), rate(sampleRate), filePath(std::move(path))
{
}

SoundDecoder::~SoundDecoder()
{
    sf_close(file);
}

std::size_t SoundDecoder::read(std::int16_t* out, std::size_t maxFrames)
{
    sf_count_t got = sf_readf_short(file, out, static_cast<sf_count_t>(maxFrames));
    // A negative count from libsndfile is returned as 0, which callers take as the end.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool SoundDecoder::rewind()
{
    // False when the seek fails, for example on a format that cannot seek.
    return sf_seek(file, 0, SF_SEEK_SET) == 0;
}

bool SoundDecoder::decodeAll(std::vector<std::int16_t>& samples, std::size_t maxFrames)
{
    samples.clear();
    std::size_t frames = 0;
    for (;;)
    {
        // The buffer grows by one chunk of real data at a time; the header's frame count
        // is never used to size it.
        samples.resize((frames + kChunkFrames) * channelCount);
        std::size_t got = read(samples.data() + frames * channelCount, kChunkFrames);
        frames += got;
        // Checked after each chunk, so up to one chunk beyond maxFrames is decoded before giving
        // up.
        if (frames > maxFrames)
        {
            Logger::getInstance().logf(1, "Sound \"%s\" is too long to load whole", filePath.c_str());
            samples.clear();
            samples.shrink_to_fit();
            return false;
        }
        // A read of zero frames ends the loop; the last resize left one unused chunk, which is
        // trimmed below.
        if (got == 0)
            break;
    }
    samples.resize(frames * channelCount);
    samples.shrink_to_fit();
    if (frames == 0)
        Logger::getInstance().logf(1, "Could not decode sound \"%s\"", filePath.c_str());
    return frames > 0;
}

} // namespace sound
