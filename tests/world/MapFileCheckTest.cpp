// The checks a map file passes before the engine's ZIP and XML readers see it.
#include "support/TempDir.h"
#include "support/ZipBuilder.h"
#include "world/MapArchiveCheck.h"
#include "world/SceneXmlCheck.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{

// A small well-formed scene whose root holds one empty node; many archives below carry it as their
// 'm/m.irr' so that the map's folder is 'm/'.
const std::string kScene = "<?xml version=\"1.0\"?>\n<irr_scene>\n<node type=\"empty\"></node>\n</irr_scene>\n";
// A '<' followed by 3000 letters and no '>', so the tag never closes; both the archive check and
// the XML check report it as an unclosed token.
const std::string kUnterminatedTag = "<" + std::string(3000, 'a');
// Its last element's attributes follow one another with no space between, which strict XML does
// not allow, yet an archive holding it under 'm/Vegetation.XML' passes; an unclosed quote in such
// an entry is still refused.
const std::string kVegetationCache =
    "<?xml version=\"1.0\"?>\n<n>\n<g c=\"0 255 0\">\n<v p=\"1 2 3\"c=\"4 5 6\"n=\"0 1 0\" />\n</g>\n</n>\n";

// Prefixes the little-endian byte order mark and follows each byte with a zero byte, so "ab"
// becomes FF FE 61 00 62 00 and the result is 2 + 2n bytes long; only ASCII input maps to the same
// characters.
std::string utf16LittleEndian(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += c, out += '\0';
    return out;
}

// The text in UTF-16 with that character in place of its '@'.
std::string utf16WithCharacter(const std::string& ascii, char16_t character)
{
    std::string text = utf16LittleEndian(ascii);
    // Two bytes for the mark plus two per character before the '@', so for "m.@ae" the unit starts
    // at byte 2 + 2*2 = 6; the text must contain an '@'.
    const std::size_t at = 2 + 2 * ascii.find('@');
    // Low byte first, as little-endian order needs: for 0x0164 the unit becomes 64 01, whose low
    // byte is the 'd' of "m.dae".
    text[at] = char(character & 0xFF);
    text[at + 1] = char(character >> 8);
    return text;
}

// A scene whose one mesh node names that file.
std::string sceneNamingMesh(const std::string& mesh)
{
    // The name goes into the attribute unescaped, so it must hold no quote or '<'.
    return "<irr_scene><node type=\"mesh\"><attributes><string name=\"Mesh\" value=\"" + mesh +
           "\"/></attributes></node></irr_scene>";
}

// Elements nested that deep, the scene's root the first.
std::string nestedNodes(int depth)
{
    // The root counts as the first level: nestedNodes(3) gives
    // <irr_scene><node><node></node></node></irr_scene>, and a depth of 1 or less gives the bare
    // root.
    std::string text = "<irr_scene>";
    for (int level = 1; level < depth; ++level)
        text += "<node>";
    for (int level = 1; level < depth; ++level)
        text += "</node>";
    return text + "</irr_scene>";
}

// Overwrites width bytes at that offset with the value, least significant byte first, as ZIP
// headers store numbers; 0x0102 with width 2 writes 02 01.
void patch(std::string& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// The first central directory record belongs to the first entry, so the offsets added to this
// position below change only that entry's record; a data byte run spelling the signature earlier
// would be found first.
std::size_t centralDirectory(const std::string& zip)
{
    return zip.find("PK\x01\x02");
}

std::size_t endRecord(const std::string& zip)
{
    // The end record's fixed part is 22 bytes, so this holds only while the archive has no comment
    // after it.
    return zip.size() - 22;
}

std::string twoEntries()
{
    // Both entries are stored unpacked; the image is 64 'g' bytes so its data can be found and
    // changed.
    return ZipBuilder().add({"m/m.irr", kScene}).add({"m/grass.png", std::string(64, 'g')}).bytes();
}

std::string withFlag(std::uint32_t flag)
{
    std::string zip = twoEntries();
    // Offset 6 of the local header and offset 8 of the central record both hold the first entry's
    // flags; patching both keeps the two headers in agreement, so only the flag itself is judged.
    patch(zip, 6, flag, 2);
    patch(zip, centralDirectory(zip) + 8, flag, 2);
    return zip;
}

std::string withMethod(std::uint32_t method)
{
    std::string zip = twoEntries();
    // The packing method sits at offset 8 of the local header and offset 10 of the central record.
    patch(zip, 8, method, 2);
    patch(zip, centralDirectory(zip) + 10, method, 2);
    return zip;
}

// Both headers claim the size, so libzip's consistency check alone does not refuse it.
std::string withUnpackedSize(std::uint32_t size)
{
    // 1000 zero bytes packed with deflate; the sizes are then changed in both headers at local
    // offset 22 and central offset 24.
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
    // The same header the refused "AES" case uses, inserted just before the central directory so
    // it follows the last listed entry's data.
    const std::string hidden = ZipBuilder::localHeader("a", 1, 99, 0, 0, 0, "\x01\x00");
    const std::size_t central = centralDirectory(zip);
    zip.insert(central, hidden);
    // The end record is still the last 22 bytes after the insertion; its central directory offset
    // at +16 moves forward by the inserted length (a directory at 200 with 33 inserted bytes now
    // starts at 233), so the archive still lists its two entries.
    patch(zip, endRecord(zip) + 16, std::uint32_t(central + hidden.size()), 4);
    return zip;
}

std::string withFlippedDataByte()
{
    std::string zip = twoEntries();
    // XOR with 0x20 turns the sixth 'g' into 'G', so the stored data no longer matches the CRC its
    // headers give while every size stays the same.
    zip[zip.find(std::string(64, 'g')) + 5] ^= 0x20;
    return zip;
}

// Sizes after the data make the engine list the archive from its central directory, which
// it finds only where the end record closes the file.
std::string sizesAfterDataWithComment()
{
    // The end record's comment length at +20 is set to 7 and seven bytes are appended, so the file
    // is a valid ZIP with a comment, yet its end record no longer closes the file.
    std::string zip = ZipBuilder().add({"m/m.irr", kScene, true, true}).bytes();
    patch(zip, endRecord(zip) + 20, 7, 2);
    return zip + "comment";
}

// Writes the bytes under the relative name 'x.map' while the TempDir lives and returns the check's
// reason, or nothing when the archive passes.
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
    // The UTF-32 text starts with the mark FF FE 00 00 and gives each character four bytes; its
    // length is passed because the literal holds zero bytes.
    const std::vector<Case> cases = {
        {"stored entries", twoEntries()},
        {"deflated entries", ZipBuilder().add({"m/m.irr", kScene, true}).add({"m/a.txt", "abc", true}).bytes()},
        {"sizes after the data", ZipBuilder().add({"m/m.irr", kScene, true, true}).add({"m/b/", ""}).bytes()},
        {"no entries", ZipBuilder().bytes()},
        {"a scene in UTF-32 as the engine writes it",
         ZipBuilder().add({"m/m.irr", std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 20)}).bytes()},
        {"a vegetation cache whose attributes run together",
         ZipBuilder().add({"m/m.irr", kScene}).add({"m/Vegetation.XML", kVegetationCache, true}).bytes()},
        {"well-formed XML texts of every name the engine reads as XML", ZipBuilder()
                                                                            .add({"m/m.irr", kScene})
                                                                            .add({"m/a.xml", "<a/>"})
                                                                            .add({"m/b.IRRMESH", "<mesh/>"})
                                                                            .add({"m/c.dae", "<COLLADA/>"})
                                                                            .bytes()},
    };
    // Mapping a pass to "sound" makes any refusal print its reason as the mismatching value.
    for (const Case& c : cases)
        EXPECT_EQ(checkArchive(c.bytes).value_or("sound"), "sound") << c.what;
}

TEST(MapArchiveCheck, GeneratedMapsPass)
{
    // The maps shipped in the media tree are read by paths relative to the working folder, so no
    // TempDir is used here.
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
    // The first four shapes are bare local headers with no central directory or end record, so
    // each is refused as not a consistent archive.
    const std::vector<Case> cases = {
        {"AES header whose extra field never adds up (33 bytes)",
         ZipBuilder::localHeader("a", 1, 99, 0, 0, 0, "\x01\x00"), "not a consistent ZIP archive"},
        {"deflated entry of 4 GiB (39 bytes)", ZipBuilder::localHeader("a.irr", 0, 8, 0, 4, 0xFFFFFFFF) + "abcd",
         "not a consistent ZIP archive"},
        {"stored entry longer than the file",
         ZipBuilder::localHeader("a.irr", 0, 0, 0, 0xFFFFFFF0, 0xFFFFFFF0) + "abcd", "not a consistent ZIP archive"},
        {"sizes after the data and no end record (31 bytes)", ZipBuilder::localHeader("a", 8, 0, 0, 0, 0),
         "not a consistent ZIP archive"},
        {"unterminated tag in the scene", unterminated, "'x/x.irr' is not a scene the game reads: unclosed token"},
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
        // Each text the engine's XML reader may open, named by no scene: the XML mesh
        // formats, and a font of the media tree that the entry would stand for.
        {"a broken Collada text", ZipBuilder().add({"m/m.irr", kScene}).add({"m.dae", "<COLLADA><x a"}).bytes(),
         "entry 'm.dae' is not well-formed XML"},
        {"a broken Collada text named .xml",
         ZipBuilder().add({"m.XML", "<COLLADA><x a"}).add({"m/m.irr", kScene}).bytes(),
         "entry 'm.XML' is not well-formed XML"},
        {"a broken engine mesh text", ZipBuilder().add({"m/m.irr", kScene}).add({"m.irrmesh", "<mesh><"}).bytes(),
         "entry 'm.irrmesh' is not well-formed XML"},
        {"a broken font standing for the game's",
         ZipBuilder().add({"m/m.irr", kScene}).add({"./media/fonts/stencil.xml", kUnterminatedTag}).bytes(),
         "entry './media/fonts/stencil.xml' is not well-formed XML"},
        {"a broken vegetation cache",
         ZipBuilder().add({"m/m.irr", kScene}).add({"m/vegetation.xml", "<n><g c=\"1 2 3></g></n>"}).bytes(),
         "entry 'm/vegetation.xml' is not well-formed XML"},
        {"a scene naming a Collada mesh",
         ZipBuilder().add({"s.irr", sceneNamingMesh("m.dae")}).add({"m.dae", "<COLLADA/>"}).bytes(),
         "entry 's.irr' is not a scene the game reads: a mesh of a format the game's maps do not use, 'm.dae'"},
        {"a scene nested too deep", ZipBuilder().add({"s.irr", nestedNodes(100000), true}).bytes(),
         "entry 's.irr' is not a scene the game reads: elements nested deeper than 32"},
        {"a scene in UTF-16 of an odd length",
         ZipBuilder().add({"scene.irr", utf16LittleEndian("<irr_scene/>") + "<"}).bytes(),
         "entry 'scene.irr' is not a scene the game reads: a UTF-16 text whose length is not a whole number"},
    };
    for (const Case& c : cases)
    {
        const std::optional<std::string> problem = checkArchive(c.bytes);
        ASSERT_TRUE(problem.has_value()) << c.what;
        // The reason only has to appear somewhere in the problem text, so a case may name just its
        // telling part.
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.what << ": " << *problem;
    }
}

// Every entry lies in the map's own folder: an entry anywhere else (a media path, a bare
// name a media model or the settings use) would answer for the game's own file while the
// archive is mounted, since the archive is searched before the disk.
TEST(MapArchiveCheck, EntriesLieInTheMapsOwnFolder)
{
    // Every archive carries the scene 'm/m.irr', which makes 'm/' the map's folder; each extra
    // name gets the one-byte content "x".
    const auto archiveOf = [](std::vector<std::string> names) {
        ZipBuilder zip;
        zip.add({"m/m.irr", kScene});
        for (const std::string& name : names)
            zip.add({name, "x"});
        return zip.bytes();
    };
    // Folders, files in subfolders, spaces, a folder named in another case, and ".." inside a
    // longer part are all accepted.
    for (const std::vector<std::string>& names : std::vector<std::vector<std::string>>{
             {"m/", "m/sub/", "m/sub/a.png", "m/a b.jpg"}, {"M/Other.png"}, {"m/..a.png", "m/a..png"}})
        EXPECT_EQ(checkArchive(archiveOf(names)).value_or("sound"), "sound") << names.front();

    struct Case
    {
        std::string name;
        const char* reason;
    };
    // Refused for lying outside the folder: bare names, a leading '/', another folder, media
    // paths; refused as not plain parts: "..", ".", empty parts, backslashes, a drive-like colon
    // and bytes beyond ASCII.
    const std::vector<Case> refused = {
        {"tracks.png", "entry 'tracks.png' lies outside a folder of the map's own"},
        {"/m/a.png", "entry '/m/a.png' lies outside a folder of the map's own"},
        {"other/a.png", "entry 'other/a.png' lies outside the map's folder 'm/'"},
        {"media/models/tank_parts_0/platform.b3d", "lies outside the map's folder"},
        {"m/../media/x.png", "entry 'm/../media/x.png' is not named by plain parts"},
        {"m/./x.png", "is not named by plain parts"},
        {"m//x.png", "is not named by plain parts"},
        {"m/a\\..\\..\\x.png", "is not named by plain parts"},
        {"m/c:x.png", "is not named by plain parts"},
        {"m/caf\xC3\xA9.png", "is not named by plain parts"},
    };
    for (const Case& c : refused)
    {
        const std::optional<std::string> problem = checkArchive(archiveOf({c.name}));
        ASSERT_TRUE(problem.has_value()) << c.name;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    }
    // A scene under 'media' in any case, or under a folder starting with '.', cannot make its
    // folder the map's own; only "the map's folder" must appear in the reason.
    for (const char* folder : {"media", "MEDIA", ".m", "./m"})
    {
        const std::optional<std::string> problem =
            checkArchive(ZipBuilder().add({std::string(folder) + "/m.irr", kScene}).bytes());
        ASSERT_TRUE(problem.has_value()) << folder;
        EXPECT_NE(problem->find("the map's folder"), std::string::npos) << *problem;
    }
}

// What a scene names must lead into its archive or the media tree; the disk comes first,
// as the engine's texture loader asks it first, and only the media tree's regular files
// may answer there. A name that leads nowhere opens nothing.
TEST(MapArchiveCheck, ASceneNamesOnlyFilesOfItsArchiveOrTheMediaTree)
{
    TempDir dir;
    std::filesystem::create_directories("media/textures");
    writeWholeFile("media/textures/a.png", "png");
    writeWholeFile("outside.png", "the player's own");
    std::filesystem::create_directories("m");
    // A named pipe is not a regular file, and opening one for reading waits for a writer; one lies
    // beside the archive and one in a disk folder named like the map's.
    ASSERT_EQ(mkfifo("pipe.png", 0600), 0);
    ASSERT_EQ(mkfifo("m/pipe.png", 0600), 0);
    // Each call rewrites 'x.map' with a scene whose one texture names the given value, plus the
    // entry 'm/t.png' for names that lead into the archive.
    const auto check = [](const std::string& texture) {
        const std::string scene = "<irr_scene><node type=\"mesh\"><materials><attributes><texture name=\"Texture1\" "
                                  "value=\"" +
                                  texture + "\"/></attributes></materials></node></irr_scene>";
        writeWholeFile("x.map", ZipBuilder().add({"m/m.irr", scene}).add({"m/t.png", "t"}).bytes());
        return MapArchiveCheck::findProblem("x.map");
    };
    // Accepted: an entry of the archive, the same entry in another case, a media file with or
    // without "./", and a name that leads to no file at all.
    for (const char* name : {"m/t.png", "M/T.PNG", "./media/textures/a.png", "media/textures/a.png", "m/missing.png"})
        EXPECT_EQ(check(name).value_or("sound"), "sound") << name;
    struct Case
    {
        const char* name;
        const char* reason;
    };
    // Refused: a disk file outside the media tree, both pipes, an absolute path, any '..' even one
    // that would lead back, and a backslash.
    const Case refused[] = {
        {"outside.png", "an image that names 'outside.png', a file outside the map's archive and the media tree"},
        {"pipe.png", "an image that names 'pipe.png', which is not a regular file"},
        {"m/pipe.png", "which is not a regular file"},
        {"/etc/hostname.png", "an image named by an absolute path"},
        {"../x.png", "an image named through '..'"},
        {"media/../outside.png", "an image named through '..'"},
        {"m\\t.png", "an image named with a backslash"},
    };
    for (const Case& c : refused)
    {
        const std::optional<std::string> problem = check(c.name);
        ASSERT_TRUE(problem.has_value()) << c.name;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    }
}

// Feeds the text in pieces of pieceSize bytes, the last one shorter (10 bytes in pieces of 3 go in
// as 3, 3, 3, 1), then returns what finish reports; an empty text is never fed, and pieceSize must
// be above zero or the loop never ends.
std::optional<std::string> checkXml(const std::string& text, std::size_t pieceSize,
                                    SceneXmlCheck::Content content = SceneXmlCheck::Content::Xml)
{
    SceneXmlCheck check(content);
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        check.feed(text.data() + at, std::min(pieceSize, text.size() - at));
    return check.finish();
}

TEST(SceneXmlCheck, WellFormedTextInEveryEncodingTheEngineReadsPassesInAnyPieces)
{
    // UTF-8 with and without a mark, one byte per character, UTF-16 in both byte orders,
    // big-endian UTF-32, comments including an empty one, and an external doctype.
    const std::vector<std::string> texts = {
        kScene,
        "\xEF\xBB\xBF" + kScene,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a name=\"caf\xC3\xA9\"/>",
        "<a name=\"caf\xE9\"/>", // one character per byte, as the engine reads it
        utf16LittleEndian(kScene),
        std::string("\xFE\xFF\0<\0a\0/\0>", 10),
        std::string("\x00\x00\xFE\xFF\0\0\0<\0\0\0a\0\0\0/\0\0\0>", 20),
        "<!-- a note --><a/><!---->",
        "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>",
    };
    // Pieces of 1 and 3 bytes split marks and multi-byte characters across calls to feed; the
    // whole text in one piece shows the same result.
    for (const std::string& text : texts)
        for (std::size_t piece : {std::size_t(1), std::size_t(3), text.size()})
            EXPECT_EQ(checkXml(text, piece).value_or("sound"), "sound") << text << " in pieces of " << piece;
}

TEST(SceneXmlCheck, MalformedTextIsRefused)
{
    // Refused: an unclosed tag in two encodings, an empty text with no root, an unclosed or
    // mismatched element, two roots, an unclosed quote, a zero byte, a lone UTF-16 surrogate, and
    // the little-endian UTF-32 unit 0x110000, past the last code point.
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
    // 5000 bytes exceeds every text here, so the second size feeds each whole.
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
            // rfind with a start of 0 finds the reason only at position 0, so the problem must
            // begin with it.
            EXPECT_EQ(problem->rfind(c.reason, 0), 0u) << *problem;
        }
}

// The engine reads a part unit at the end as one more character: a final '<' sends its
// reader past the end of the text.
TEST(SceneXmlCheck, WideTextOfABrokenLengthIsRefused)
{
    struct Case
    {
        std::string text;
        const char* reason;
    };
    const std::string utf32 = std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 20);
    // One leftover byte for UTF-16 in either byte order, and one, two or three for UTF-32;
    // "\xFF\xFE<" begins like a UTF-32 mark but is too short for one, so it is judged as UTF-16.
    const std::vector<Case> cases = {
        {utf16LittleEndian("<irr_scene/>") + "<", "a UTF-16 text whose length is not a whole number of 2-byte units"},
        {utf16LittleEndian(kScene) + "x", "a UTF-16 text"},
        {std::string("\xFE\xFF\0<\0a\0/\0>\0", 11), "a UTF-16 text"},
        {"\xFF\xFE<", "a UTF-16 text"}, // shorter than a UTF-32 mark
        {utf32 + "<", "a UTF-32 text whose length is not a whole number of 4-byte units"},
        {utf32 + std::string("<\0", 2), "a UTF-32 text"},
        {utf32 + std::string("<\0\0", 3), "a UTF-32 text"},
    };
    for (const Case& c : cases)
        for (std::size_t piece : {std::size_t(1), std::size_t(3), c.text.size()})
        {
            const std::optional<std::string> problem = checkXml(c.text, piece);
            ASSERT_TRUE(problem.has_value()) << c.reason << " in pieces of " << piece;
            EXPECT_EQ(problem->rfind(c.reason, 0), 0u) << *problem;
        }
}

// The engine's scene loader calls itself once per nested node.
TEST(SceneXmlCheck, ElementsNestedDeeperThanTheBoundAreRefused)
{
    // A nesting of exactly kMaxDepth levels, root included, still passes; one level more is
    // refused.
    EXPECT_EQ(checkXml(nestedNodes(SceneXmlCheck::kMaxDepth), 4096).value_or("sound"), "sound");
    for (int depth : {SceneXmlCheck::kMaxDepth + 1, 100000})
    {
        const std::optional<std::string> problem = checkXml(nestedNodes(depth), 4096);
        ASSERT_TRUE(problem.has_value()) << depth;
        EXPECT_EQ(*problem, "elements nested deeper than 32 at line 1");
    }
}

// Each attribute that makes the engine (or a node of ours) open a file, of any type and
// wherever it stands, may name nothing or a file of a format the maps use.
TEST(SceneXmlCheck, ASceneNamesOnlyFilesOfTheFormatsTheMapsUse)
{
    // The node type "any" shows that file-naming attributes are judged whatever node holds them.
    const auto scene = [](const std::string& attributes) {
        return "<irr_scene><node type=\"any\"><attributes>" + attributes + "</attributes></node></irr_scene>";
    };
    // Accepted: B3D in any case, an empty mesh or texture, PNG and JPEG images, a float attribute,
    // and a Name attribute whose value merely ends in ".dae".
    const std::vector<std::string> allowed = {
        sceneNamingMesh("m/rock1.b3d"),
        sceneNamingMesh("ROCK.B3D"),
        sceneNamingMesh(""),
        scene("<string name=\"Heightmap\" value=\"m/heightmap.png\"/>"),
        scene("<string name=\"LeafTexture\" value=\"./media/textures/trees/leaves_oak.png\"/>"),
        scene("<texture name=\"Texture1\" value=\"m/colormap.jpg\"/><texture name=\"Texture2\" value=\"\"/>"),
        scene("<texture name=\"Texture1\" value=\"a.JPEG\"/>"),
        scene("<float name=\"TextureScale1\" value=\"1.5\"/><string name=\"Name\" value=\"caf\xC3\xA9.dae\"/>"),
    };
    for (const std::string& text : allowed)
        EXPECT_EQ(checkXml(text, text.size(), SceneXmlCheck::Content::Scene).value_or("sound"), "sound") << text;

    struct Case
    {
        std::string text;
        const char* reason;
    };
    // The last extension decides ("m.b3d.3ds" fails), a name with no dot fails, the attribute's
    // name and not its type makes it a mesh or an image, and a lower-case "mesh" still counts.
    const std::vector<Case> refused = {
        {sceneNamingMesh("m.dae"), "a mesh of a format the game's maps do not use, 'm.dae' at line 1"},
        {sceneNamingMesh("m.xml"), "a mesh of a format"},
        {sceneNamingMesh("m.irrmesh"), "a mesh of a format"},
        {sceneNamingMesh("m.obj"), "a mesh of a format"},
        {sceneNamingMesh("m.b3d.3ds"), "a mesh of a format"},
        {sceneNamingMesh("b3d"), "a mesh of a format"},
        {sceneNamingMesh("m.png"), "a mesh of a format"},
        {scene("<enum name=\"Mesh\" value=\"m.dae\"/>"), "a mesh of a format"},
        {scene("<texture name=\"Mesh\" value=\"m.dae\"/>"), "an image of a format"},
        {scene("<string name=\"mesh\" value=\"m.x\"/>"), "a mesh of a format"},
        {scene("<string name=\"Heightmap\" value=\"h.bmp\"/>"), "an image of a format"},
        {scene("<string name=\"LeafTexture\" value=\"l.tga\"/>"), "an image of a format"},
        {scene("<texture name=\"Texture1\" value=\"a.pcx\"/>"), "an image of a format"},
        {scene("<texture name=\"Anything\" value=\"a.psd\"/>"), "an image of a format"},
        {scene("<string name=\"Texture3\" value=\"a.dds\"/>"), "an image of a format"},
        // The engine keeps the low byte of each character: U+0164 would open "m.dae", and
        // U+014D would make the attribute a "Mesh".
        {utf16WithCharacter(scene("<string name=\"Mesh\" value=\"m.@ae\"/>"), 0x0164), "a mesh named beyond ASCII"},
        {utf16WithCharacter(scene("<string name=\"@esh\" value=\"m.dae\"/>"), 0x014D),
         "an attribute named beyond ASCII"},
        {scene("<texture name=\"Texture1\" value=\"caf\xE9.png\"/>"), "an image named beyond ASCII"},
    };
    for (const Case& c : refused)
    {
        const std::optional<std::string> problem = checkXml(c.text, c.text.size(), SceneXmlCheck::Content::Scene);
        ASSERT_TRUE(problem.has_value()) << c.text;
        EXPECT_EQ(problem->rfind(c.reason, 0), 0u) << *problem;
        // The same text checked as plain XML passes, since only the scene content kind judges the
        // names it holds.
        EXPECT_EQ(checkXml(c.text, c.text.size()).value_or("sound"), "sound") << "only a scene names files";
    }
}

// expat reads "&#46;" as '.', the engine's reader keeps it as it stands: the check and the
// engine would read another name, so a scene holds no character reference at all.
TEST(SceneXmlCheck, ASceneHoldsNoCharacterReference)
{
    const std::string text = "<irr_scene><node type=\"mesh\"><attributes><string name=\"Mesh\" "
                             "value=\"m&#46;b3d\"/></attributes></node></irr_scene>";
    for (std::size_t piece : {std::size_t(1), text.size()})
    {
        const std::optional<std::string> problem = checkXml(text, piece, SceneXmlCheck::Content::Scene);
        ASSERT_TRUE(problem.has_value()) << piece;
        EXPECT_EQ(*problem, "a character reference, which the engine reads as it stands");
        // Outside scene content the same reference is accepted.
        EXPECT_EQ(checkXml(text, piece).value_or("sound"), "sound") << "any other XML text may hold one";
    }
    // Named entity references such as &amp; and &lt; may stand in a scene, even fed one byte at a
    // time.
    const std::string named =
        "<irr_scene><attributes><string name=\"Name\" value=\"a&amp;b&lt;\"/></attributes></irr_scene>";
    EXPECT_EQ(checkXml(named, 1, SceneXmlCheck::Content::Scene).value_or("sound"), "sound");
}

TEST(SceneXmlCheck, UnreadableFileIsRefused)
{
    TempDir dir;
    // A file that cannot be opened gives exactly "cannot be read" as the whole reason.
    EXPECT_EQ(SceneXmlCheck::findSceneProblemInFile("missing.irr").value_or("sound"), "cannot be read");
    writeWholeFile("good.irr", kScene);
    EXPECT_FALSE(SceneXmlCheck::findSceneProblemInFile("good.irr").has_value());
}

} // namespace
