#include "core/CIrrIniStub.h"
#include "core/SettingsFilePath.h"
#include "support/IniDocumentDump.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <iterator>

using irr::io::CIrrIniStub;

namespace
{
// Loads the bytes as a file and returns what save() writes back.
std::string roundTrip(irr::io::IFileSystem* fileSystem, const std::string& bytes)
{
    TempDir dir;
    writeWholeFile(dir.file("in.ini"), bytes);
    CIrrIniStub ini(dir.file("in.ini").c_str());
    ini.load();
    ini.setFileSystem(fileSystem);
    ini.setFileName(dir.file("out.ini").c_str());
    EXPECT_TRUE(ini.save());
    return readWholeFile(dir.file("out.ini"));
}
} // namespace

class IniDocument : public NullDeviceFixture
{
};

TEST_F(IniDocument, LoadThenSaveGivesTheExpectedBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        // comments of both kinds attach to the next section or key; a later comment replaces an earlier one
        {"; first\n; sound\n[audio]\n## the volume ##\nsound_volume=100\n",
         "; sound\r\n[audio]\r\n; the volume\r\nsound_volume=100\r\n\r\n"},
        // value with "=", blanks around every part
        {"[a]\r\nkey=b=c\r\n  volume  =  50  \r\n", "[a]\r\nkey=b=c\r\nvolume=50\r\n\r\n"},
        // the last line without a line end still yields its key
        {"[a]\nx=1\ny=2", "[a]\r\nx=1\r\ny=2\r\n\r\n"},
        // ... but a section header there is not recognised
        {"[a]\nx=1\n[b]", "[a]\r\nx=1\r\n\r\n"},
        // keys before the first section and plain text are dropped
        {"lost=1\nplain text\n[s]\nkept=2\n", "[s]\r\nkept=2\r\n\r\n"},
        // duplicate sections are kept as they are
        {"[Audio]\na=1\n[audio]\nb=2\n", "[Audio]\r\na=1\r\n\r\n[audio]\r\nb=2\r\n\r\n"},
        // the text ends at the first zero byte
        {std::string("[s]\nbefore=1\nzero=2\0\nafter=3\n", 30), "[s]\r\nbefore=1\r\nzero=2\r\n\r\n"},
        // a value holding brackets stays a key (a user name such as "[x]")
        {"[authentication]\nusername=[x]\npassword=abc\n", "[authentication]\r\nusername=[x]\r\npassword=abc\r\n\r\n"},
        // no line feed at all: nothing is parsed
        {"[s]", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(roundTrip(fileSystem, input), expected) << "input: " << input;
}

TEST_F(IniDocument, WhatSaveWritesLoadsBackAsTheSameDocument)
{
    const std::pair<std::string, std::string> cases[] = {
        // an indented key whose name begins with a comment mark is written with a blank
        // before it, which the reader trims off again
        {"[s]\n  ;x=1\n\t##y=2\n#z=3\n", "[s]\r\n ;x=1\r\n ##y=2\r\n#z=3\r\n\r\n"},
        // the same name on a last line without a line end
        {"[s]\na=1\n;z=3", "[s]\r\na=1\r\n ;z=3\r\n\r\n"},
        // a last line that would be a section header on any other line is no key either
        {"[s]\na=1\n[b]=2", "[s]\r\na=1\r\n\r\n"},
        {"[s]\na=1\n  [b=c] ", "[s]\r\na=1\r\n\r\n"},
        // ... while one that opens with "[" and holds no "]" is a key there as anywhere
        {"[s]\n[b=2", "[s]\r\n[b=2\r\n\r\n"},
        // comments, blanks and a carriage return inside a value
        {"; top\n[ s ]\n## k ##\n k = v\rw \n", "; top\r\n[s]\r\n; k\r\nk=v\rw\r\n\r\n"},
    };
    for (const auto& [input, expected] : cases)
    {
        SCOPED_TRACE(input);
        TempDir dir;
        writeWholeFile(dir.file("in.ini"), input);
        CIrrIniStub first(dir.file("in.ini").c_str());
        first.load();
        first.setFileSystem(fileSystem);
        first.setFileName(dir.file("out.ini").c_str());
        ASSERT_TRUE(first.save());
        EXPECT_EQ(readWholeFile(dir.file("out.ini")), expected);

        CIrrIniStub second(dir.file("out.ini").c_str());
        second.load();
        EXPECT_EQ(dumpIniDocument(second), dumpIniDocument(first));
        EXPECT_EQ(std::string(second.toText().c_str()), expected);
    }
}

TEST_F(IniDocument, ALineFeedInANameValueOrCommentNeverMakesASecondLine)
{
    CIrrIniStub ini;
    ini.addSection("authentication");
    ini.setValue("authentication", "username", "me\npassword=stolen");
    ini.setKeyComment("authentication", "username", "who\n[other]");
    EXPECT_EQ(std::string(ini.toText().c_str()), "[authentication]\r\n; who\r\nusername=me\r\n\r\n");
}

TEST_F(IniDocument, LfAndCrLfFilesParseToTheSameDocument)
{
    std::string lf = "[device]\ndriver=EDT_OPENGL\n; c\nbits=32\n";
    std::string crlf = "[device]\r\ndriver=EDT_OPENGL\r\n; c\r\nbits=32\r\n";
    EXPECT_EQ(roundTrip(fileSystem, lf), roundTrip(fileSystem, crlf));
}

TEST_F(IniDocument, DuplicateSectionsAnswerFromTheFirstAndFallThroughOnlyForMissingKeys)
{
    TempDir dir;
    writeWholeFile(dir.file("d.ini"), "[Audio]\na=1\n[audio]\na=9\nb=2\n");
    CIrrIniStub ini(dir.file("d.ini").c_str());
    ASSERT_TRUE(ini.load());
    EXPECT_STREQ(ini.getValue("AUDIO", "a"), "1");
    EXPECT_STREQ(ini.getValue("audio", "b"), "2");
    EXPECT_FALSE(ini.keyExists("audio", "b")) << "keyExists looks at the first section only";
    ini.setValue("audio", "b", "3");
    EXPECT_EQ(ini.getSections()[0]->keys.size(), 2u) << "setValue appends to the first section";
    EXPECT_STREQ(ini.getValue("audio", "b"), "3");
    EXPECT_EQ(ini.getValue(nullptr, "a"), nullptr);
    EXPECT_EQ(ini.getValue("audio", nullptr), nullptr);
}

TEST_F(IniDocument, TypedGettersReadTheirFormats)
{
    TempDir dir;
    writeWholeFile(dir.file("t.ini"), "[s]\nint=-42abc\nfloat=0.25\nyes=true\nTrue=True\none=1\n"
                                      "key=space\nbadkey=F13\nnone=NONE\ngl=edt_opengl\nd3d8=EDT_DIRECT3D8\n"
                                      "null=EDT_NULL\nbogus=EDT_VULKAN\n");
    CIrrIniStub ini(dir.file("t.ini").c_str());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.getValueAsInt("s", "int"), -42);
    EXPECT_FLOAT_EQ(ini.getValueAsFloat("s", "float"), 0.25f);
    EXPECT_TRUE(ini.getValueAsBool("s", "yes"));
    EXPECT_FALSE(ini.getValueAsBool("s", "True"));
    EXPECT_FALSE(ini.getValueAsBool("s", "one"));
    EXPECT_EQ(ini.getValueAsKeyCode("s", "key"), 32);
    EXPECT_EQ(ini.getValueAsKeyCode("s", "badkey"), 0);
    EXPECT_EQ(ini.getValueAsKeyCode("s", "none"), 0);
    EXPECT_EQ(ini.getValueAsDriverType("s", "gl"), irr::video::EDT_OPENGL);
    EXPECT_EQ(ini.getValueAsDriverType("s", "d3d8"), irr::video::EDT_DIRECT3D8);
    EXPECT_EQ(ini.getValueAsDriverType("s", "null"), irr::video::EDT_NULL);
    EXPECT_EQ(ini.getValueAsDriverType("s", "bogus"), irr::video::EDT_NULL);
    EXPECT_EQ(ini.getValueAsInt("s", "missing"), 0);
    EXPECT_EQ(ini.getValueAsFloat("missing", "float"), 0.0f);
}

TEST_F(IniDocument, TypedSettersWriteTheirFormatsAndNeverCreateSections)
{
    CIrrIniStub ini;
    ini.addSection("s");
    ini.setValueAsFloat("s", "f", 0.5f);
    ini.setValueAsFloat("s", "huge", 3.0e38f);
    ini.setValueAsInt("s", "i", -7);
    ini.setValueAsUInt("s", "u", 1920);
    ini.setValueAsBool("s", "b", false);
    ini.setValueAsKeyCode("s", "k0", 0);
    ini.setValueAsKeyCode("s", "k3", 3);
    ini.setValueAsKeyCode("s", "k88", 88);
    ini.setValueAsKeyCode("s", "k252", 252);
    ini.setValueAsDriverType("s", "d", irr::video::EDT_OPENGL);
    ini.setValueAsDriverType("s", "bad", irr::video::EDT_COUNT); // no driver, and a value the enum holds
    ini.setValue("missing", "k", "v");

    EXPECT_STREQ(ini.getValue("s", "f"), "0.5000");
    EXPECT_EQ(std::string(ini.getValue("s", "huge")).substr(0, 3), "300");
    EXPECT_STREQ(ini.getValue("s", "i"), "-7");
    EXPECT_STREQ(ini.getValue("s", "u"), "1920");
    EXPECT_STREQ(ini.getValue("s", "b"), "false");
    EXPECT_STREQ(ini.getValue("s", "k0"), "NONE");
    EXPECT_EQ(ini.getValueAsKeyCode("s", "k0"), 0);
    EXPECT_STREQ(ini.getValue("s", "k3"), "MOUSE_M");
    EXPECT_STREQ(ini.getValue("s", "k88"), "x");
    EXPECT_EQ(ini.getValueAsKeyCode("s", "k88"), 88);
    EXPECT_STREQ(ini.getValue("s", "k252"), "NONE");
    EXPECT_STREQ(ini.getValue("s", "d"), "EDT_OPENGL");
    EXPECT_STREQ(ini.getValue("s", "bad"), "");
    EXPECT_EQ(ini.getSection("missing"), nullptr);
}

TEST_F(IniDocument, SaveFailsWithoutNameOrFileSystemAndWritesOwnerOnly)
{
    TempDir dir;
    CIrrIniStub ini;
    ini.addSection("authentication");
    ini.setValue("authentication", "password", "digest");
    EXPECT_FALSE(ini.save()) << "no file name, no file system";
    ini.setFileName(dir.file("client.ini").c_str());
    EXPECT_FALSE(ini.save()) << "no file system";
    ini.setFileSystem(fileSystem);
    ASSERT_TRUE(ini.save());
    struct stat info = {};
    ASSERT_EQ(stat(dir.file("client.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ini.setFileName(dir.file("no/such/dir/client.ini").c_str());
    EXPECT_FALSE(ini.save());
}

// A settings file kept elsewhere and linked in: the save goes to the file the link names,
// through a temporary beside it, and the link stays.
TEST_F(IniDocument, SavingThroughASymbolicLinkWritesTheFileItNamesAndKeepsTheLink)
{
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("dotfiles").c_str(), 0700), 0);
    writeWholeFile(dir.file("dotfiles/client.ini"), "[video]\r\nwidth=800\r\n");
    ASSERT_EQ(symlink("dotfiles/client.ini", dir.file("middle.ini").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("middle.ini").c_str(), dir.file("client.ini").c_str()), 0);
    CIrrIniStub ini(dir.file("client.ini").c_str());
    ASSERT_TRUE(ini.load());
    ini.setFileSystem(fileSystem);
    ini.setValue("video", "width", "1024");
    ASSERT_TRUE(ini.save());

    struct stat info = {};
    ASSERT_EQ(lstat(dir.file("client.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat(dir.file("middle.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readWholeFile(dir.file("dotfiles/client.ini")), "[video]\r\nwidth=1024\r\n\r\n");
    EXPECT_EQ(SettingsFilePath::followLinks(dir.file("client.ini")), dir.file("dotfiles/client.ini"));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.file("dotfiles")), std::filesystem::directory_iterator()),
        1)
        << "no temporary left beside the file";
}

// Only our own leftovers beside the settings file (and the file its link names) go, and
// only once no save can still be writing them; the user's own copies beside it, whatever
// they are called, and another program's files stay through any start.
TEST(SettingsFileTemporaries, TheStartRemovesOnlyStaleLeftoversOfASave)
{
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("dotfiles").c_str(), 0700), 0);
    ASSERT_EQ(symlink("dotfiles/client.ini", dir.file("client.ini").c_str()), 0);
    const struct
    {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"dotfiles/.client.ini.brakmor-save-a1B2c3", true, true},
        {"dotfiles/.client.ini.brakmor-save-Zz9yY8", false, false}, // a save may still be writing it
        {"dotfiles/.client.ini.brakmor-save-a1B2c3d", true, false},
        {"dotfiles/.client.ini.brakmor-save-a1-2c3", true, false},
        {"dotfiles/.other.ini.brakmor-save-a1B2c3", true, false},
        {".client.ini.brakmor-save-q1W2e3", true, true}, // beside the link, where saves once wrote
        // The user's copies, and leftovers of the old pattern that cannot be told from them.
        {"client.ini.backup", true, false},
        {"client.ini.241214", true, false},
        {"client.ini.orig", true, false},
        {"client.ini.a1b2c3", true, false},
        {"dotfiles/client.ini.a1B2c3", true, false},
        {"dotfiles/client.ini.bak", true, false},
        {"dotfiles/.client.ini.swp", true, false},
        {"dotfiles/other.ini.a1B2c3", true, false},
    };
    for (const auto& c : cases)
    {
        writeWholeFile(dir.file(c.name), "x");
        const struct timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        if (c.old)
        {
            ASSERT_EQ(utimensat(AT_FDCWD, dir.file(c.name).c_str(), hourAgo, 0), 0);
        }
    }
    SettingsFilePath::removeStaleTemporaries(dir.file("client.ini"));
    for (const auto& c : cases)
        EXPECT_EQ(access(dir.file(c.name).c_str(), F_OK) != 0, c.removed) << c.name;
}

// What a save that did not finish really leaves (a temporary made from the save's own
// pattern) is what the next start removes.
TEST(SettingsFileTemporaries, ARealLeftoverOfASaveGoesAtTheNextStart)
{
    TempDir dir;
    std::string pattern = SettingsFilePath::temporaryPattern(dir.file("client.ini"));
    const int fd = mkstemp(&pattern[0]);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(pattern.rfind(dir.file(".client.ini."), 0), 0u) << "hidden, beside the file: " << pattern;
    const struct timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, pattern.c_str(), hourAgo, 0), 0);
    writeWholeFile(dir.file("client.ini.backup"), "[video]\r\n");
    SettingsFilePath::removeStaleTemporaries(dir.file("client.ini"));
    EXPECT_NE(access(pattern.c_str(), F_OK), 0) << pattern;
    EXPECT_EQ(access(dir.file("client.ini.backup").c_str(), F_OK), 0);
}

TEST(IniDocumentWithoutFile, LoadsNothingFromAMissingOrEmptyFile)
{
    TempDir dir;
    CIrrIniStub missing(dir.file("missing.ini").c_str());
    EXPECT_FALSE(missing.load());
    writeWholeFile(dir.file("empty.ini"), "");
    CIrrIniStub empty(dir.file("empty.ini").c_str());
    EXPECT_FALSE(empty.load());
    EXPECT_EQ(empty.getSections().size(), 0u);
}
