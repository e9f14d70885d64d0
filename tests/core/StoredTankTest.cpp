#include "core/StoredTank.h"
#include "FreshSettingsFile.h"
#include "SettingsFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace
{
using StoredTankTest = SettingsFixture;

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}
} // namespace

// Each field goes to its own key: distinct values catch two fields swapped on the way in or out.
TEST_F(StoredTankTest, SavingWritesTheSevenKeysInPlacePrivatelyAndLoadingReadsThemBack)
{
    writeWholeFile("client.ini", kFreshFile);
    ASSERT_TRUE(saveStoredTank({1, 2, 3, 4, 5, 6, 7}));

    const std::string expected =
        replaced(kFreshFile,
                 "[tank]\r\narmor=0\r\nplatform=0\r\nturret=0\r\nprimary_weapon=0\r\nsecondary_weapon=0\r\n"
                 "kit=0\r\ncamouflage=0\r\n",
                 "[tank]\r\narmor=1\r\nplatform=2\r\nturret=3\r\nprimary_weapon=4\r\nsecondary_weapon=5\r\n"
                 "kit=6\r\ncamouflage=7\r\n");
    EXPECT_EQ(readWholeFile("client.ini"), expected) << "nothing outside the tank section changes";
    struct stat info = {};
    ASSERT_EQ(stat("client.ini", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file also holds the account";

    const std::optional<TankPartIndices> loaded = loadStoredTank();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->armor, 1u);
    EXPECT_EQ(loaded->platform, 2u);
    EXPECT_EQ(loaded->turret, 3u);
    EXPECT_EQ(loaded->primaryWeapon, 4u);
    EXPECT_EQ(loaded->secondaryWeapon, 5u);
    EXPECT_EQ(loaded->kit, 6u);
    EXPECT_EQ(loaded->camouflage, 7u);
}

// Range checks belong to the workshop, which knows the catalogue: the file's numbers come
// back as written, and a key the file lacks reads as its default.
TEST_F(StoredTankTest, LoadingHandsBackTheFileAsWrittenAndAMissingKeyAsZero)
{
    std::string file = replaced(kFreshFile, "turret=0\r\n", "turret=250\r\n");
    file = replaced(file, "kit=0\r\n", "");
    writeWholeFile("client.ini", file);

    const std::optional<TankPartIndices> loaded = loadStoredTank();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->turret, 250u);
    EXPECT_EQ(loaded->kit, 0u);
    EXPECT_EQ(loaded->camouflage, 0u);
}
