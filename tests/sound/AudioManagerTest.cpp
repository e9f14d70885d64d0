/*
 * Tests for AudioDeviceList and the lifecycle of AudioManager. Out-of-range device indices select
 * device 0 and report an empty name. create returns null when the manager is uninitialised or the
 * file cannot be read. A second initialize is refused. Sources the caller holds survive a
 * shutDown/initialize cycle and even the manager's destruction, but they become invalid and
 * silent. Each test writes its tone files into a TempDir.
 */
#include "platform/sound/AudioManager.h"
#include "ToneFile.h"
#include "platform/sound/AudioDeviceList.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using sound::AudioDeviceList;
using sound::AudioManager;
using sound::AudioSource;

TEST(AudioDeviceList, AnIndexOutsideTheListSelectsTheFirstDeviceAndNamesTheDefault)
{
    const AudioDeviceList two({"Speakers", "Headphones"});
    const AudioDeviceList none({});
    struct Case
    {
        const AudioDeviceList& list;
        int requested;
        int selected;
        const char* name;
    };
    // Index 2 and -1 both fall outside a two-device list, and an empty list has no valid index at
    // all. All of these select 0 and get an empty name.
    const Case cases[] = {
        {two, 0, 0, "Speakers"}, {two, 1, 1, "Headphones"}, {two, 2, 0, ""},
        {two, -1, 0, ""},        {none, 0, 0, ""},          {none, 3, 0, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.list.selectIndex(c.requested), c.selected) << c.requested;
        EXPECT_EQ(c.list.getDeviceName(c.requested), c.name) << c.requested;
    }
}

TEST(AudioDeviceList, ListsTheNullOutputOfTheTestBackend)
{
    const AudioDeviceList devices = AudioDeviceList::playbackDevices();
    ASSERT_GE(devices.getDeviceCount(), 1);
    EXPECT_FALSE(devices.getDeviceName(0).empty());
}

TEST(AudioManager, AnUninitialisedManagerIsSilentAndHarmless)
{
    TempDir dir;
    writeWavTone(dir.file("tone.wav"), 0.2);
    AudioManager manager;

    // Before initialize, create gives null whether or not streaming is requested. Listener
    // settings are still stored, and they read back unchanged after update and shutDown.
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_EQ(manager.create("tone", dir.file("tone.wav"), false), nullptr);
    EXPECT_EQ(manager.create("tone", dir.file("tone.wav"), true), nullptr);
    manager.getListener().setPosition({1.0f, 2.0f, 3.0f});
    manager.getListener().setMasterVolume(0.5f);
    manager.update();
    manager.shutDown();
    EXPECT_EQ(manager.getListener().getPosition(), irr::core::vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(manager.getListener().getMasterVolume(), 0.5f);
}

TEST(AudioManager, InitialisesOnTheDefaultDeviceForAnEmptyOrUnknownName)
{
    for (const char* name : {"", "No Such Sound Card"})
    {
        AudioManager manager;
        // A fresh manager is used for each name. An unknown name still initialises, and
        // getDeviceName reports the device that was actually opened, never an empty name.
        EXPECT_TRUE(manager.initialize(name)) << name;
        EXPECT_TRUE(manager.isInitialized());
        EXPECT_FALSE(manager.getDeviceName().empty());
    }
}

TEST(AudioManager, IsNeverInitialisedTwiceAndKeepsItsSoundsPlaying)
{
    TempDir dir;
    writeWavTone(dir.file("tone.wav"), 0.2);
    AudioManager manager;
    ASSERT_TRUE(manager.initialize(""));
    std::unique_ptr<AudioSource> source = manager.create("tone", dir.file("tone.wav"), false);
    ASSERT_NE(source, nullptr);
    source->play2d(true);

    // The second initialize returns false without reopening the device, so the looping source
    // stays valid and keeps playing.
    EXPECT_FALSE(manager.initialize(""));
    EXPECT_TRUE(manager.isInitialized());
    EXPECT_TRUE(source->isValid());
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioManager, SwitchingDevicesLeavesHeldSourcesInvalidAndSilent)
{
    TempDir dir;
    writeWavTone(dir.file("tone.wav"), 0.2);
    auto manager = std::make_unique<AudioManager>();
    ASSERT_TRUE(manager->initialize(""));
    std::unique_ptr<AudioSource> held = manager->create("tone", dir.file("tone.wav"), false);
    std::unique_ptr<AudioSource> music = manager->create("music", dir.file("tone.wav"), true);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(music, nullptr);
    held->play3d({1.0f, 0.0f, 0.0f}, 1.0f, true);
    music->play2d(true);

    // After shutDown and a new initialize, the held sources no longer belong to the live device.
    // Their setters still store values, but play2d does not make them play.
    manager->shutDown();
    ASSERT_TRUE(manager->initialize(""));
    EXPECT_FALSE(held->isValid());
    EXPECT_FALSE(held->isPlaying());
    EXPECT_TRUE(held->isStopped());
    held->setVolume(0.3f);
    held->play2d(false);
    EXPECT_FLOAT_EQ(held->getVolume(), 0.3f);

    // Sources may also outlive the manager itself.
    manager.reset();
    music->stop();
}

TEST(AudioManager, CreateGivesNoneForMissingOrUndecodableFiles)
{
    TempDir dir;
    // The file is filler bytes without a sound header. The MP3 files are either empty or hold only
    // a tag. Each is tried both buffered and streamed, and each failure must log the file's name.
    writeWholeFile(dir.file("noise.wav"), std::string(4096, '\x5a'));
    writeWholeFile(dir.file("empty.mp3"), "");
    writeWholeFile(dir.file("text.mp3"), "ID3 but no frames at all\n");
    AudioManager manager;
    ASSERT_TRUE(manager.initialize(""));

    for (const char* name : {"missing.wav", "noise.wav", "empty.mp3", "text.mp3"})
    {
        for (bool streamed : {false, true})
        {
            LogCapture log;
            EXPECT_EQ(manager.create(name, dir.file(name), streamed), nullptr) << name << " streamed " << streamed;
            EXPECT_TRUE(log.contains(name)) << name;
        }
    }
}
