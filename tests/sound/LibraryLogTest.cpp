// A start on a machine without a sound device, where OpenAL Soft tries ALSA and ALSA finds
// no card: what the audio libraries write to stderr. Both read their settings once per
// process, so each case starts from a fresh process (a death test that exits normally).
#include "platform/sound/AudioDeviceList.h"
#include "platform/sound/AudioManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using sound::AudioDeviceList;
using sound::AudioManager;

namespace
{
// What the game does with sound at its start, with ALSA as the only backend and a card
// that does not exist; whether the game said so once goes to stderr too, then the process
// ends without the leak check's report.
void startWithoutDevice(const char* userLogLevel)
{
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    setenv("ALSA_CARD", "no_such_card", 1);
    if (userLogLevel)
        setenv("ALSOFT_LOGLEVEL", userLogLevel, 1);
    else
        unsetenv("ALSOFT_LOGLEVEL");
    LogCapture log;
    const AudioDeviceList devices = AudioDeviceList::playbackDevices();
    AudioManager manager;
    manager.initialize(devices.getDeviceName(devices.selectIndex(0)));
    manager.initialize("");
    const std::string said = log.text();
    const size_t first = said.find("Could not create the sound engine");
    const bool once = first != std::string::npos && first == said.rfind("Could not create the sound engine");
    std::fprintf(stderr, "Without sound: said %s\n", once ? "once" : "not once");
    std::fflush(stderr);
    std::_Exit(manager.isInitialized() ? 1 : 0);
}
} // namespace

class AudioLibraryLines : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AudioLibraryLines, WithoutADeviceOnlyTheGameSaysSoOnce)
{
    // The whole of stderr: none of the libraries' own lines.
    EXPECT_EXIT(startWithoutDevice(nullptr), ::testing::ExitedWithCode(0), "^Without sound: said once\n$");
}

TEST_F(AudioLibraryLines, AUserWhoAsksOpenAlForItsMessagesGetsThem)
{
    EXPECT_EXIT(startWithoutDevice("1"), ::testing::ExitedWithCode(0),
                "AL lib: \\(EE\\)(.|\n)*Without sound: said once\n$");
}
