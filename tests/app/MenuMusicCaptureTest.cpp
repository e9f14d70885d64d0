// The menu music through the sound controller, captured with OpenAL Soft's wave backend
// (it writes the mixed output to a file as a device would play it). OpenAL reads its
// backend once per process, so this executable holds only this test.
#include "app/SoundController.h"
#include "core/CIrrIniStub.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
// Share of frames whose loudest channel is above a whisper.
double audibleShare(const std::string& wavPath, int& rate)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(wavPath.c_str(), SFM_READ, &info);
    if (!file)
        return 0.0;
    rate = info.samplerate;
    std::vector<float> frame(static_cast<size_t>(info.channels));
    size_t frames = 0, audible = 0;
    while (sf_readf_float(file, frame.data(), 1) == 1)
    {
        ++frames;
        for (float sample : frame)
            if (std::fabs(sample) > 0.02f)
            {
                ++audible;
                break;
            }
    }
    sf_close(file);
    return frames ? static_cast<double>(audible) / frames : 0.0;
}
} // namespace

TEST(MenuMusic, IsHeardWhenTheStartMenuPlaysIt)
{
    // The run folder holds the generated media; the capture goes to a private folder.
    char folder[] = "/tmp/brakmor-capture-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string capture = std::string(folder) + "/heard.wav";
    writeWholeFile(std::string(folder) + "/alsoft.conf", "drivers=wave\n[wave]\nfile=" + capture + "\n");
    setenv("ALSOFT_CONF", (std::string(folder) + "/alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    {
        SoundController sound(nullptr);
        irr::io::CIrrIniStub settings;
        settings.addSection("audio");
        settings.setValue("audio", "device", "0");
        settings.setValue("audio", "master_volume", "100");
        settings.setValue("audio", "music_volume", "50");
        settings.setValue("audio", "sound_volume", "100");
        sound.loadAudioSettings(&settings);
        ASSERT_TRUE(sound.hasAudioManager());
        sound.playMusic(SoundController::mainMenuMusic);
        ASSERT_NE(sound.getMusic(), nullptr);
        for (int frame = 0; frame < 40; ++frame)
        {
            sound.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } // closing the device completes the captured file

    int rate = 0;
    double share = audibleShare(capture, rate);
    EXPECT_GT(rate, 0);
    // The music has rests and the capture starts before it does: a fair share is enough.
    EXPECT_GT(share, 0.25) << "the menu music should be heard";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
