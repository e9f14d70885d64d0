/*
 * Checks the sound decoder against tones written on the fly. Each shipped format must decode to
 * roughly the written length and loudness. A WAV whose header overstates its size must yield only
 * the frames really present. A length limit must reject a long sound with no partial output.
 * Unreadable or unsupported files must give null and a log line naming the file. Every case opens
 * through SoundDecoder::open and then reads all the interleaved 16-bit samples with decodeAll.
 */
#include "platform/sound/SoundDecoder.h"
#include "ToneFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using sound::SoundDecoder;

namespace
{
// Appends the low `bytes` bytes of value, least significant first, as RIFF fields are stored; for
// example 16 with bytes 2 gives 0x10 then 0x00.
void putLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit WAV whose RIFF and data chunk sizes claim about 4 GB, followed by only
// `frames` frames of real audio.
std::string wavClaimingGigabytes(std::uint32_t frames)
{
    std::string bytes = "RIFF";
    // A RIFF size far beyond what the file really holds.
    putLe(bytes, 0xFFFFFFF0u, 4);
    bytes += "WAVEfmt ";
    putLe(bytes, 16, 4);
    putLe(bytes, 1, 2); // PCM
    putLe(bytes, 1, 2); // mono
    putLe(bytes, 44100, 4); // frames per second
    putLe(bytes, 88200, 4); // bytes per second
    putLe(bytes, 2, 2); // bytes per frame
    putLe(bytes, 16, 2); // bits per sample
    bytes += "data";
    // The data chunk size is overstated too, so only the end of the file can tell the decoder
    // where the audio stops.
    putLe(bytes, 0xFFFFFF00u, 4);
    // One 16-bit sample per mono frame, so `frames` frames are 2 * frames bytes after the header.
    for (std::uint32_t i = 0; i < frames; ++i)
        putLe(bytes, (i * 977u) & 0x3FFFu, 2);
    return bytes;
}
} // namespace

struct FormatCase
{
    const char* file;
    int format;
    int channels;
};

class SoundDecoderFormats : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(SoundDecoderFormats, DecodesTheWholeToneOfEveryShippedFormat)
{
    TempDir dir;
    const FormatCase& param = GetParam();
    writeTone(dir.file(param.file), param.format, 0.5, param.channels);

    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(dir.file(param.file));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->channels(), param.channels);
    EXPECT_EQ(decoder->sampleRate(), 44100);
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(decoder->decodeAll(samples));
    // Lossy encoders pad the start and end by a few milliseconds.
    const double frames = static_cast<double>(samples.size()) / param.channels;
    // 0.5 s at 44100 Hz is 22050 frames; the tolerance of 3000 frames, about 68 ms, absorbs the
    // encoders' padding.
    EXPECT_NEAR(frames, 22050.0, 3000.0);
    int peak = 0;
    for (std::int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    // writeTone's default amplitude of 0.5 is about half of full scale; 8000 leaves room for what
    // lossy coding takes off.
    EXPECT_GT(peak, 8000);
}

// One test runs per case; the lossy formats are written in stereo so the channel count is checked
// with more than one channel.
INSTANTIATE_TEST_SUITE_P(Formats, SoundDecoderFormats,
                         ::testing::Values(FormatCase{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
                                           FormatCase{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
                                           FormatCase{"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2}));

TEST(SoundDecoder, AHeaderClaimingGigabytesAllocatesOnlyTheRealAudio)
{
    TempDir dir;
    writeWholeFile(dir.file("liar.wav"), wavClaimingGigabytes(2000));

    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(dir.file("liar.wav"));
    ASSERT_NE(decoder, nullptr);
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(decoder->decodeAll(samples));
    // 2000 mono frames decode to exactly 2000 samples, no more than the file holds.
    EXPECT_EQ(samples.size(), 2000u);
    // A capacity under 2^20 samples shows the vector was not reserved to the size the header
    // claims.
    EXPECT_LT(samples.capacity(), 1u << 20);
}

TEST(SoundDecoder, ASoundLongerThanTheLimitIsRefusedAsAWhole)
{
    TempDir dir;
    // One second at 44100 Hz is 44100 frames, well over the 10000 passed to decodeAll below.
    writeWavTone(dir.file("long.wav"), 1.0);
    LogCapture log;

    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(dir.file("long.wav"));
    ASSERT_NE(decoder, nullptr);
    std::vector<std::int16_t> samples;
    EXPECT_FALSE(decoder->decodeAll(samples, 10000));
    // Refused as a whole: nothing of the sound is left in the output.
    EXPECT_TRUE(samples.empty());
    EXPECT_TRUE(log.contains("too long to load whole"));
}

TEST(SoundDecoder, RefusesFilesItCannotDecodeWithALogLine)
{
    TempDir dir;
    // 4096 identical bytes with no valid header.
    writeWholeFile(dir.file("noise.wav"), std::string(4096, '\x5a'));
    writeWholeFile(dir.file("empty.ogg"), "");
    writeWholeFile(dir.file("text.mp3"), "this is not a sound\n");
    // A well-formed six-channel file, refused for its channel count rather than for damage.
    writeTone(dir.file("six.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1, 6);

    // missing.wav is never written, so it covers a file that does not exist.
    for (const char* name : {"missing.wav", "noise.wav", "empty.ogg", "text.mp3", "six.wav"})
    {
        // A fresh capture per name, so the check below sees only this file's log line.
        LogCapture log;
        EXPECT_EQ(SoundDecoder::open(dir.file(name)), nullptr) << name;
        EXPECT_TRUE(log.contains(name)) << name;
    }
}
