/*
 * Tests for how a single AudioSource behaves. The fixture initialises a manager on the default
 * device and writes a 50 ms tone and a 300 ms tone. The tests check the playing, stopped and
 * looping states, one-shots reaching the stopped state, settings that are clamped or rejected, and
 * what happens when the device runs out of sources. Tests that wait for playback to end poll with
 * waitFor and assert its result.
 */
#include "ToneFile.h"
#include "WaitFor.h"
#include "platform/sound/AudioManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using sound::AudioManager;
using sound::AudioSource;

class AudioSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.initialize(""));
        writeWavTone(dir.file("short.wav"), 0.05);
        writeWavTone(dir.file("tone.wav"), 0.3);
    }

    std::unique_ptr<AudioSource> make(const char* file, bool streamed = false)
    {
        return manager.create(file, dir.file(file), streamed);
    }

    TempDir dir;
    AudioManager manager;
};

TEST_F(AudioSourceTest, AOneShotPlaysThenReportsStopped)
{
    std::unique_ptr<AudioSource> source = make("short.wav");
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    // A source counts as stopped only after it has played, so a fresh one is neither playing nor
    // stopped.
    EXPECT_FALSE(source->isStopped()) << "never played is not stopped";

    source->play3d({5.0f, 0.0f, 0.0f}, 1.0f, false);
    EXPECT_FALSE(source->isLooping());
    EXPECT_EQ(source->getPosition(), irr::core::vector3df(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(waitFor([&] { return source->isStopped(); }));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopedSoundPlaysUntilStopped)
{
    // Streamed playback is checked too, because a looping stream has to restart its data once it
    // runs out.
    for (bool streamed : {false, true})
    {
        std::unique_ptr<AudioSource> source = make("short.wav", streamed);
        ASSERT_NE(source, nullptr);
        source->play2d(true);
        EXPECT_TRUE(source->isLooping());
        // Four times the sound's length (50 ms).
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(source->isPlaying()) << "streamed " << streamed;

        source->stop();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_TRUE(source->isStopped());
    }
}

TEST_F(AudioSourceTest, AStreamedOneShotEnds)
{
    std::unique_ptr<AudioSource> source = make("tone.wav", true);
    ASSERT_NE(source, nullptr);
    source->play2d(false);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(waitFor([&] { return source->isStopped(); }));
}

TEST_F(AudioSourceTest, SettingsAreClampedAndKeptAcrossPlays)
{
    std::unique_ptr<AudioSource> source = make("tone.wav");
    ASSERT_NE(source, nullptr);
    struct Case
    {
        float requested;
        float kept;
    };
    // Volume is clamped to 0..1, and NaN is stored as 0.
    for (const Case& c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{NAN, 0.0f}})
    {
        source->setVolume(c.requested);
        EXPECT_FLOAT_EQ(source->getVolume(), c.kept) << c.requested;
    }
    source->setMinDistance(10.0f);
    source->setMaxDistance(30.0f);
    // A negative minimum and an infinite maximum are rejected, so the earlier 10 and 30 are kept.
    source->setMinDistance(-1.0f);
    source->setMaxDistance(INFINITY);
    source->setRolloffFactor(2.0f);
    source->play3d({}, 4.0f, false);
    EXPECT_FLOAT_EQ(source->getMinDistance(), 10.0f);
    EXPECT_FLOAT_EQ(source->getMaxDistance(), 30.0f);
    // play3d replaces the rolloff of 2 set earlier: after a strength of 4 it reads 0.25.
    EXPECT_FLOAT_EQ(source->getRolloffFactor(), 0.25f);
    EXPECT_FLOAT_EQ(source->getStrength(), 4.0f);
}

TEST_F(AudioSourceTest, RunningOutOfSourcesFailsGracefullyAndFinishedOnesFreeTheirPlace)
{
    std::vector<std::unique_ptr<AudioSource>> sources;
    LogCapture log;
    // OpenAL Soft allows 256 sources per context by default; stop well past it.
    for (int i = 0; i < 1000; ++i)
    {
        std::unique_ptr<AudioSource> source = make("short.wav");
        if (!source)
            break;
        source->play3d({}, 1.0f, false);
        sources.push_back(std::move(source));
    }
    // Stopping below 1000 proves that the limit was reached, not that the loop simply ran out.
    ASSERT_LT(sources.size(), 1000u);
    EXPECT_GT(sources.size(), 0u);
    EXPECT_TRUE(log.contains("Out of sound sources"));
    EXPECT_EQ(make("short.wav"), nullptr);

    // Releasing the finished one-shots gives their sources back.
    ASSERT_TRUE(waitFor([&] { return sources.back()->isStopped(); }));
    // Destroying every source returns their slots to the device, so the next create succeeds.
    sources.clear();
    std::unique_ptr<AudioSource> again = make("short.wav");
    ASSERT_NE(again, nullptr);
    again->play2d(false);
    EXPECT_TRUE(again->isPlaying());
}
