// Plays through OpenAL Soft's wave backend, which writes the mixed output to a file as a
// real device would play it (in real time), and checks what was heard. OpenAL reads its
// backend choice once per process, before the first device opens; this executable holds
// only tests that capture.
#include "ToneFile.h"
#include "WaitFor.h"
#include "platform/sound/AudioManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using sound::AudioManager;
using sound::AudioSource;

namespace
{
struct Capture
{
    int rate = 0;
    std::vector<float> mono; // peak of the channels per frame
};

Capture readCapture(const std::string& path)
{
    Capture capture;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return capture;
    capture.rate = info.samplerate;
    std::vector<float> frame(static_cast<size_t>(info.channels));
    while (sf_readf_float(file, frame.data(), 1) == 1)
    {
        float peak = 0.0f;
        for (float sample : frame)
            peak = std::max(peak, std::fabs(sample));
        capture.mono.push_back(peak);
    }
    sf_close(file);
    return capture;
}

float peakOf(const Capture& capture, size_t from, size_t count)
{
    float peak = 0.0f;
    for (size_t i = from; i < from + count && i < capture.mono.size(); ++i)
        peak = std::max(peak, capture.mono[i]);
    return peak;
}

// OpenAL reads its configuration once, so the captured file has one place per process.
const TempDir& captureDir()
{
    static TempDir dir;
    return dir;
}

size_t firstAudible(const Capture& capture)
{
    for (size_t i = 0; i < capture.mono.size(); ++i)
        if (capture.mono[i] > 0.05f)
            return i;
    return capture.mono.size();
}
} // namespace

class SoundCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const TempDir& capture = captureDir();
        writeWholeFile(capture.file("alsoft.conf"), "drivers=wave\n[wave]\nfile=" + capture.file("heard.wav") + "\n");
        setenv("ALSOFT_CONF", capture.file("alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }

    // Plays the source to its end, closes the device (which completes the file) and
    // reads back what the device was given.
    Capture playToEnd(AudioManager& manager, AudioSource& source)
    {
        EXPECT_TRUE(waitFor([&] { return source.isStopped(); }));
        manager.shutDown();
        return readCapture(captureDir().file("heard.wav"));
    }

    TempDir dir;
};

TEST_F(SoundCaptureTest, APlayedToneIsHeard)
{
    writeWavTone(dir.file("tone.wav"), 0.4);
    AudioManager manager;
    ASSERT_TRUE(manager.initialize(""));
    std::unique_ptr<AudioSource> tone = manager.create("tone", dir.file("tone.wav"), false);
    ASSERT_NE(tone, nullptr);
    tone->play2d(false);

    Capture heard = playToEnd(manager, *tone);
    ASSERT_GT(heard.rate, 0);
    EXPECT_GT(peakOf(heard, 0, heard.mono.size()), 0.2f);
}

TEST_F(SoundCaptureTest, AMasterVolumeOfZeroSilencesEverySource)
{
    writeWavTone(dir.file("tone.wav"), 0.3);
    AudioManager manager;
    ASSERT_TRUE(manager.initialize(""));
    manager.getListener().setMasterVolume(0.0f);
    std::unique_ptr<AudioSource> tone = manager.create("tone", dir.file("tone.wav"), false);
    ASSERT_NE(tone, nullptr);
    tone->play2d(false);

    Capture heard = playToEnd(manager, *tone);
    ASSERT_GT(heard.rate, 0);
    EXPECT_LT(peakOf(heard, 0, heard.mono.size()), 1e-4f);
}

TEST_F(SoundCaptureTest, StreamedMusicKeepsPlayingWhileTheMainThreadIsBusy)
{
    // Music ships as MP3; three seconds is several times what one refill queues.
    writeTone(dir.file("music.mp3"), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 3.0, 2);
    AudioManager manager;
    ASSERT_TRUE(manager.initialize(""));
    std::unique_ptr<AudioSource> music = manager.create("music", dir.file("music.mp3"), true);
    ASSERT_NE(music, nullptr);
    music->play2d(false);
    // A map load: no update() while the whole piece plays; playToEnd only asks whether it
    // has stopped.
    Capture heard = playToEnd(manager, *music);
    ASSERT_GT(heard.rate, 0);
    const size_t start = firstAudible(heard);
    const size_t block = static_cast<size_t>(heard.rate) / 20;
    // Every 50 ms of the first 2.8 s carries the tone: no gap where a refill was missed.
    for (size_t at = start; at + block <= start + static_cast<size_t>(heard.rate) * 28 / 10; at += block)
        ASSERT_GT(peakOf(heard, at, block), 0.2f) << "silent at " << (at - start) * 1000 / heard.rate << " ms";
}
