// The checks a map file passes before the engine's ZIP and XML readers see it.
#include "support/TempDir.h"
#include "support/ZipBuilder.h"
#include "world/MapArchiveCheck.h"
#include "world/SceneXmlCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{

const std::string kScene = "<?xml version=\"1.0\"?>\n<irr_scene>\n<node type=\"empty\"></node>\n</irr_scene>\n";
const std::string kUnterminatedTag = "<" + std::string(3000, 'a');

void patch(std::string& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

std::size_t centralDirectory(const std::string& zip)
{
    return zip.find("PK\x01\x02");
}

std::size_t endRecord(const std::string& zip)
{
    return zip.size() - 22;
}

std::string twoEntries()
{
    return ZipBuilder().add({"m/m.irr", kScene}).add({"m/grass.png", std::string(64, 'g')}).bytes();
}

std::string withFlag(std::uint32_t flag)
{
    std::string zip = twoEntries();
    patch(zip, 6, flag, 2);
    patch(zip, centralDirectory(zip) + 8, flag, 2);
    return zip;
}

std::string withMethod(std::uint32_t method)
{
    std::string zip = twoEntries();
    patch(zip, 8, method, 2);
    patch(zip, centralDirectory(zip) + 10, method, 2);
    return zip;
}

// Both headers claim the size, so libzip's consistency check alone does not refuse it.
std::string withUnpackedSize(std::uint32_t size)
{
    std::string zip = ZipBuilder().add({"m/big.raw", std::string(1000, '\0'), true}).bytes();
    patch(zip, 22, size, 4);
    patch(zip, centralDirectory(zip) + 24, size, 4);
    return zip;
}

// A local header the engine would read after the last entry, which the central directory
// does not list.
std::string withHiddenEntry()
{
    std::string zip = twoEntries();
    const std::string hidden = ZipBuilder::localHeader("a", 1, 99, 0, 0, 0, "\x01\x00");
    const std::size_t central = centralDirectory(zip);
    zip.insert(central, hidden);
    patch(zip, endRecord(zip) + 16, std::uint32_t(central + hidden.size()), 4);
    return zip;
}

std::string withFlippedDataByte()
{
    std::string zip = twoEntries();
    zip[zip.find(std::string(64, 'g')) + 5] ^= 0x20;
    return zip;
}

// Sizes after the data make the engine list the archive from its central directory, which
// it finds only where the end record closes the file.
std::string sizesAfterDataWithComment()
{
    std::string zip = ZipBuilder().add({"m/m.irr", kScene, true, true}).bytes();
    patch(zip, endRecord(zip) + 20, 7, 2);
    return zip + "comment";
}

std::optional<std::string> checkArchive(const std::string& bytes)
{
    TempDir dir;
    writeWholeFile("x.map", bytes);
    return MapArchiveCheck::findProblem("x.map");
}

TEST(MapArchiveCheck, SoundArchivesPass)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"stored entries", twoEntries()},
        {"deflated entries", ZipBuilder().add({"m/m.irr", kScene, true}).add({"m/a.txt", "abc", true}).bytes()},
        {"sizes after the data", ZipBuilder().add({"m/m.irr", kScene, true, true}).add({"m/b/", ""}).bytes()},
        {"no entries", ZipBuilder().bytes()},
        {"a scene in UTF-32 as the engine writes it",
         ZipBuilder().add({"m/m.irr", std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 20)}).bytes()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkArchive(c.bytes).value_or("sound"), "sound") << c.what;
}

TEST(MapArchiveCheck, GeneratedMapsPass)
{
    for (const char* map : {"media/maps/proving_ground.map", "media/maps/valley.map", "media/maps/tundra.map"})
        EXPECT_EQ(MapArchiveCheck::findProblem(map).value_or("sound"), "sound") << map;
}

// The first group are shapes that make the engine's reader hang, crash or ask for
// gigabytes; each case names the part of the reason the refusal gives.
TEST(MapArchiveCheck, BrokenOrHostileArchivesAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const std::string unterminated = ZipBuilder().add({"x/x.irr", kUnterminatedTag}).bytes();
    const std::vector<Case> cases = {
        {"AES header whose extra field never adds up (33 bytes)",
         ZipBuilder::localHeader("a", 1, 99, 0, 0, 0, "\x01\x00"), "not a consistent ZIP archive"},
        {"deflated entry of 4 GiB (39 bytes)", ZipBuilder::localHeader("a.irr", 0, 8, 0, 4, 0xFFFFFFFF) + "abcd",
         "not a consistent ZIP archive"},
        {"stored entry longer than the file",
         ZipBuilder::localHeader("a.irr", 0, 0, 0, 0xFFFFFFF0, 0xFFFFFFF0) + "abcd", "not a consistent ZIP archive"},
        {"sizes after the data and no end record (31 bytes)", ZipBuilder::localHeader("a", 8, 0, 0, 0, 0),
         "not a consistent ZIP archive"},
        {"unterminated tag in the scene", unterminated, "'x/x.irr' is not well-formed XML"},
        {"a processing instruction that holds a '>' in the scene",
         ZipBuilder().add({"x/x.irr", "<?p a><x b=\"1\"?><irr_scene/>\n"}).bytes(), "a processing instruction"},
        {"no archive at all", std::string(300, 'Z'), "not a consistent ZIP archive"},
        {"empty file", "", "not a consistent ZIP archive"},
        {"encrypted entry", withFlag(1), "is encrypted"},
        {"packed with bzip2", withMethod(12), "packed with method 12"},
        {"unpacks to 300 MiB", withUnpackedSize(300u << 20), "unpacks to 314572800 bytes"},
        {"hidden local header", withHiddenEntry(), "a local header follows the last entry"},
        {"damaged data", withFlippedDataByte(), "CRC error"},
        {"central directory found elsewhere", sizesAfterDataWithComment(), "the end record does not close the archive"},
    };
    for (const Case& c : cases)
    {
        const std::optional<std::string> problem = checkArchive(c.bytes);
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.what << ": " << *problem;
    }
}

std::optional<std::string> checkXml(const std::string& text, std::size_t pieceSize)
{
    SceneXmlCheck check;
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        check.feed(text.data() + at, std::min(pieceSize, text.size() - at));
    return check.finish();
}

std::string utf16LittleEndian(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += c, out += '\0';
    return out;
}

TEST(SceneXmlCheck, WellFormedTextInEveryEncodingTheEngineReadsPassesInAnyPieces)
{
    const std::vector<std::string> texts = {
        kScene,
        "\xEF\xBB\xBF" + kScene,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a name=\"caf\xC3\xA9\"/>",
        "<a name=\"caf\xE9\"/>", // one character per byte, as the engine reads it
        utf16LittleEndian(kScene),
        utf16LittleEndian(kScene) + "x", // a part unit at the end is dropped
        std::string("\xFE\xFF\0<\0a\0/\0>", 10),
        std::string("\x00\x00\xFE\xFF\0\0\0<\0\0\0a\0\0\0/\0\0\0>", 20),
        "<!-- a note --><a/><!---->",
        "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>",
    };
    for (const std::string& text : texts)
        for (std::size_t piece : {std::size_t(1), std::size_t(3), text.size()})
            EXPECT_EQ(checkXml(text, piece).value_or("sound"), "sound") << text << " in pieces of " << piece;
}

TEST(SceneXmlCheck, MalformedTextIsRefused)
{
    const std::vector<std::string> texts = {
        kUnterminatedTag,
        utf16LittleEndian(kUnterminatedTag),
        "",
        "<a>",
        "<a></b>",
        "<a/><b/>",
        "<a b=\"1/>",
        std::string("<a>\0</a>", 8),
        std::string("\xFF\xFE\x00\xD8<\0/\0>\0", 10), // a lone surrogate
        std::string("\xFF\xFE\0\0\0\0\x11\0", 8), // beyond the last code point
    };
    for (const std::string& text : texts)
        for (std::size_t piece : {std::size_t(1), std::size_t(5000)})
            EXPECT_TRUE(checkXml(text, piece).has_value()) << text << " in pieces of " << piece;
}

// Well-formed, but the engine's reader ends a processing instruction at its first '>' and
// a comment or doctype where its '<' and '>' balance, and reads the rest as elements.
TEST(SceneXmlCheck, MarkupTheEngineReadsOtherwiseIsRefused)
{
    struct Case
    {
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"<?p a><x b=\"1\"?><irr_scene/>", "a processing instruction"},
        {"<irr_scene><?p?></irr_scene>", "a processing instruction"},
        {"<?xml version=\"1.0\"?><irr_scene/><?p?>", "a processing instruction"},
        {"<!-- a><x b=\"1\"--><irr_scene/>", "a comment"},
        {"<irr_scene><!-- < --></irr_scene>", "a comment"},
        {utf16LittleEndian("<!-- > --><a/>"), "a comment"},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", "a doctype"},
        {"<!DOCTYPE a SYSTEM \"x>y\"><a/>", "a doctype"},
    };
    for (const Case& c : cases)
        for (std::size_t piece : {std::size_t(1), c.text.size()})
        {
            const std::optional<std::string> problem = checkXml(c.text, piece);
            ASSERT_TRUE(problem.has_value()) << c.text << " in pieces of " << piece;
            EXPECT_EQ(problem->rfind(c.reason, 0), 0u) << *problem;
        }
}

TEST(SceneXmlCheck, UnreadableFileIsRefused)
{
    TempDir dir;
    EXPECT_EQ(SceneXmlCheck::findProblemInFile("missing.irr").value_or("sound"), "cannot be read");
    writeWholeFile("good.irr", kScene);
    EXPECT_FALSE(SceneXmlCheck::findProblemInFile("good.irr").has_value());
}

} // namespace
