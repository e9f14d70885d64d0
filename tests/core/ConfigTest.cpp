#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "support/TempDir.h"
#include "FreshSettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{


ino_t inodeOf(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// A Config singleton over a fresh temporary folder, with a 1280x720x24 desktop.
class Settings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Config::destroyInstance();
        Config::setFileName("client.ini");
        Config::getInstance()->setDefaults(createDefaultSettingsDocument(DesktopMode {1280, 720, 24}));
    }
    void TearDown() override { Config::destroyInstance(); }

    TempDir dir;
};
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
    EXPECT_EQ(nested->getValueAsInt("video", "tree_detail_distance"), 0) << "not among the defaults";
    config->close();
    config->close();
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
    damaged.erase(damaged.find("stencil=false\r\n"), 15);
    damaged.replace(damaged.find("[device]"), 8, "[Device]");
    damaged.replace(damaged.find("resolution_width=1280"), 21, "resolution_width=999");
    damaged.erase(damaged.find("[authentication]"));
    damaged += "[extra]\r\nmine=kept\r\n\r\n";
    writeWholeFile("client.ini", damaged);

    Config::getInstance()->open();
    Config::getInstance()->close();

    std::string repaired = readWholeFile("client.ini");
    std::string expected = damaged;
    expected.insert(expected.find("antialias=0\r\n") + 13, "stencil=false\r\n");
    expected += "[authentication]\r\nusername=\r\npassword=\r\n\r\n";
    EXPECT_EQ(repaired, expected);
}

TEST_F(Settings, AnIntactFileIsNotRewrittenByOpenAndClose)
{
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
