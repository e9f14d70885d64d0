/*
 * Tests the Config singleton, which hands out one shared settings object. The first open writes
 * the default file when there is none or it is empty, and otherwise repairs it in place by adding
 * only what is missing. Nested opens return the same object and raise an open count that each
 * close lowers, and an open after the last close rereads the file. ScopedSettings pairs one open
 * with one close, and a path that is not a regular file is left alone while the defaults are used.
 */
#include "core/Config.h"
#include "FreshSettingsFile.h"
#include "SettingsFixture.h"
#include "core/DefaultSettings.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace
{
// Returns the file's inode so a test can tell whether the file was replaced by a new one; it gives
// 0 when stat fails.
ino_t inodeOf(const std::string& path)
{
    // Zeroed so that a failed stat leaves an inode of 0 rather than garbage.
    struct stat info = {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

using Settings = SettingsFixture;
} // namespace

TEST_F(Settings, FirstOpenWritesTheDefaultFileAndNestedReadersSeeTheDefaults)
{
    Config* config = Config::getInstance();
    irr::io::IrrIni* outer = config->open();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(readWholeFile("client.ini"), kFreshFile);

    irr::io::IrrIni* nested = config->open();
    EXPECT_EQ(nested->getValueAsInt("device", "resolution_width"), 1280);
    EXPECT_EQ(nested->getValueAsKeyCode("controls", "shoot_primary"), 1);
    EXPECT_EQ(nested->getValueAsInt("video", "tree_detail_distance"), 50) << "the \"Low\" preset's distance";
    config->close();
    config->close();
    // Two opens need two closes before the count is back at zero.
    EXPECT_EQ(config->getOpenCount(), 0);

    irr::io::IrrIni* again = config->open();
    EXPECT_STREQ(again->getValue("device", "driver"), "EDT_DIRECT3D9");
    config->close();
}

TEST_F(Settings, AnEmptyFileIsReplacedByTheDefaults)
{
    writeWholeFile("client.ini", "");
    Config::getInstance()->open();
    Config::getInstance()->close();
    EXPECT_EQ(readWholeFile("client.ini"), kFreshFile);
}

TEST_F(Settings, RepairAddsOnlyWhatIsMissingInPlaceAndKeepsEverythingElse)
{
    std::string fresh = kFreshFile;
    std::string damaged = fresh;
    // Each erase or replace length is its literal's length: "stencil=false\r\n" is 15 characters
    // and "resolution_width=1280" is 21.
    damaged.erase(damaged.find("stencil=false\r\n"), 15);
    // The expected file keeps "[Device]" and gets stencil inside it, so repair matches section
    // names regardless of case and does not add a second section.
    damaged.replace(damaged.find("[device]"), 8, "[Device]");
    damaged.replace(damaged.find("resolution_width=1280"), 21, "resolution_width=999");
    // Erasing from "[authentication]" to the end removes that section and everything after it.
    damaged.erase(damaged.find("[authentication]"));
    damaged += "[extra]\r\nmine=kept\r\n\r\n";
    writeWholeFile("client.ini", damaged);

    Config::getInstance()->open();
    Config::getInstance()->close();

    std::string repaired = readWholeFile("client.ini");
    std::string expected = damaged;
    // 13 is the length of "antialias=0\r\n", so stencil is expected on the line right after
    // antialias.
    expected.insert(expected.find("antialias=0\r\n") + 13, "stencil=false\r\n");
    // A wholly missing section is appended after the user's own [extra] section rather than in its
    // default position.
    expected += "[authentication]\r\nusername=\r\npassword=\r\n\r\n";
    EXPECT_EQ(repaired, expected);
}

TEST_F(Settings, AnIntactFileIsNotRewrittenByOpenAndClose)
{
    // A comment and an unknown section on top of a complete file do not count as damage, so the
    // inode must stay the same.
    writeWholeFile("client.ini", std::string(kFreshFile) + "; mine\r\n[extra]\r\nx=1\r\n\r\n");
    ino_t before = inodeOf("client.ini");
    Config::getInstance()->open();
    Config::getInstance()->close();
    EXPECT_EQ(inodeOf("client.ini"), before);
}

TEST_F(Settings, EachOpenIsMatchedByACloseAndTheLastCloseRereadsTheFile)
{
    writeWholeFile("client.ini", kFreshFile);
    Config* config = Config::getInstance();
    irr::io::IrrIni* first = config->open();
    EXPECT_EQ(config->open(), first);
    EXPECT_EQ(config->getOpenCount(), 2);
    config->close();
    EXPECT_EQ(config->getOpenCount(), 1);
    config->close();
    config->close(); // an extra close never goes below zero
    EXPECT_EQ(config->getOpenCount(), 0);

    std::string changed = kFreshFile;
    changed.replace(changed.find("music_volume=50"), 15, "music_volume=20");
    writeWholeFile("client.ini", changed);
    // The count is zero here, so this open rereads the file and sees the changed 20 instead of the
    // cached 50.
    EXPECT_EQ(config->open()->getValueAsInt("audio", "music_volume"), 20);
    config->close();
}

TEST_F(Settings, DefaultsAreHandedOutForTheOptionsMenus)
{
    irr::io::IrrIni* defaults = Config::getInstance()->getDefaults();
    ASSERT_NE(defaults, nullptr);
    EXPECT_STREQ(defaults->getValue("audio", "music_volume"), "50");
    EXPECT_STREQ(defaults->getValue("controls", "invert_mouse"), "false");
}

TEST_F(Settings, RepairNeverHidesAValueTheFileGaveInALaterSectionOfTheSameName)
{
    std::string damaged = kFreshFile;
    // "vsync=true\r\n" is 12 characters.
    damaged.erase(damaged.find("vsync=true\r\n"), 12);
    damaged.erase(damaged.find("stencil=false\r\n"), 15);
    // vsync now exists only in a later section with the same name, so repair must find it there
    // and add only stencil to the first section.
    damaged += "[Device]\r\nvsync=false\r\n\r\n";
    writeWholeFile("client.ini", damaged);

    {
        ScopedSettings settings;
        EXPECT_STREQ(getValue(*settings, Setting::kVsync), "false") << "the user's value, from the second section";
        EXPECT_STREQ(getValue(*settings, Setting::kStencil), "false") << "missing everywhere: repaired";
    }
    std::string expected = damaged;
    expected.insert(expected.find("antialias=0\r\n") + 13, "stencil=false\r\n");
    EXPECT_EQ(readWholeFile("client.ini"), expected);
}

TEST_F(Settings, AFileThatCannotBeReadIsLeftAsItIsAndTheDefaultsAreUsed)
{
    struct Case
    {
        const char* name;
        bool (*make)(const char* path);
        const char* reason;
    };
    const Case cases[] = {
        // opening a named pipe for reading would wait for a writer for ever
        {"named pipe", [](const char* path) { return mkfifo(path, 0600) == 0; }, "not a regular file"},
        {"folder", [](const char* path) { return std::filesystem::create_directory(path); }, "not a regular file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Each case puts something that is not a regular file at the settings path.
        ASSERT_TRUE(c.make("client.ini"));
        const auto typeBefore = std::filesystem::status("client.ini").type();
        LogCapture log;
        {
            ScopedSettings settings;
            ASSERT_TRUE(settings);
            EXPECT_EQ(getValueAsInt(*settings, Setting::kMusicVolume), 50) << "the defaults";
            setValue(*settings, Setting::kUserName, "someone");
            // save fails, so nothing is written over the pipe or folder.
            EXPECT_FALSE(settings->save()) << "never written over";
        }
        EXPECT_TRUE(log.contains(std::string("Cannot read settings file client.ini (") + c.reason +
                                 "): using the default settings, the file is left as it is"))
            << log.text();
        EXPECT_EQ(std::filesystem::status("client.ini").type(), typeBefore);
        // The directory holds only the original entry, so no temporary or replacement file was
        // left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no file beside it";
        EXPECT_EQ(Config::getInstance()->getOpenCount(), 0);
    }
}

TEST_F(Settings, AScopedUseClosesOnEveryWayOut)
{
    writeWholeFile("client.ini", kFreshFile);
    Config* config = Config::getInstance();
    {
        ScopedSettings outer;
        {
            ScopedSettings inner;
            // Nested scopes share one settings object and each adds one to the count.
            EXPECT_EQ(inner.get(), outer.get());
            EXPECT_EQ(config->getOpenCount(), 2);
        }
        EXPECT_EQ(config->getOpenCount(), 1);
    }
    EXPECT_EQ(config->getOpenCount(), 0);
    try
    {
        ScopedSettings settings;
        // Unwinding through the scope still runs the close, so the count returns to zero.
        throw std::runtime_error("early way out");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(config->getOpenCount(), 0);
}
