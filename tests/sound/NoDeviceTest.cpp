// A machine without any sound output: OpenAL is given a backend that does not exist
// before it starts, which it does once per process, so this runs on its own.
#include "ToneFile.h"
#include "platform/sound/AudioDeviceList.h"
#include "platform/sound/AudioManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using sound::AudioDeviceList;
using sound::AudioManager;

namespace
{
size_t countOf(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}
} // namespace

TEST(NoSoundDevice, TheGameRunsSilentWithOneLogLine)
{
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    TempDir dir;
    writeWavTone(dir.file("tone.wav"), 0.1);
    LogCapture log;

    const AudioDeviceList devices = AudioDeviceList::playbackDevices();
    AudioManager manager;
    EXPECT_FALSE(manager.initialize(devices.getDeviceName(devices.selectIndex(0))));
    EXPECT_FALSE(manager.initialize(""));
    EXPECT_FALSE(manager.isInitialized());

    EXPECT_EQ(manager.create("tone", dir.file("tone.wav"), false), nullptr);
    EXPECT_EQ(manager.create("music", dir.file("tone.wav"), true), nullptr);
    manager.getListener().setPosition({1.0f, 0.0f, 0.0f});
    manager.getListener().setDirection({0.0f, 0.0f, -1.0f});
    manager.getListener().setMasterVolume(1.0f);
    manager.update();
    manager.shutDown();

    EXPECT_EQ(countOf(log.text(), "Could not create the sound engine"), 1u);
}
