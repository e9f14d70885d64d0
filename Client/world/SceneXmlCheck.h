#pragma once

#include "world/MapFileLookup.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct XML_ParserStruct;

// Checks that a map scene, or another XML text of a map, is well-formed XML before the
// engine's XML reader sees it. That reader runs past the end of its buffer on malformed
// input such as a tag that never closes, so only what expat accepts is handed to it, and of
// that only what the engine reads as expat does: no processing instruction but the leading
// declaration, no comment or doctype that holds '<' or '>'. Elements nest at most kMaxDepth
// deep: the engine's scene loader calls itself once per nested node, and a scene of a few
// kilobytes packed can nest deep enough to overflow the stack.
//
// The text is read as the engine reads it: a byte order mark selects UTF-32 or UTF-16 in
// either byte order (the engine writes its own scenes in UTF-32), and anything else is one
// character per byte whatever the declaration says (a UTF-8 mark is skipped). A wide text
// whose length is not a whole number of its units is refused: the engine reads the part
// unit as one more character, and a final '<' sends its reader past the end of the text.
// The text may arrive in pieces (an archive entry is read in chunks).
//
// A scene is held to more: its nodes may make the engine open only files of the formats the
// game's maps use, by names that lead into the map's archive or the media tree
// (SceneFileNames), and it holds no character reference ("&#..."): expat reads one as the
// character, the engine's reader keeps it as it stands, so the two would read another name.
class SceneXmlCheck
{
public:
    // The generated scenes nest five elements (scene, node, materials, attributes, texture);
    // 32 leaves hand-made maps room for a couple of dozen levels of child nodes, while the
    // engine's loader needs only a few kilobytes of stack for that many.
    static constexpr int kMaxDepth = 32;

    enum class Content
    {
        Xml, // any XML text the engine's reader may open
        Scene // a scene, whose nodes name files
    };

    // A scene's names are looked up in its files: the archive about to be mounted, the disk.
    explicit SceneXmlCheck(Content content = Content::Xml, MapFileLookup files = MapFileLookup::withoutArchive());
    ~SceneXmlCheck();
    SceneXmlCheck(const SceneXmlCheck&) = delete;
    SceneXmlCheck& operator=(const SceneXmlCheck&) = delete;

    // Feeds the next piece of the text; false once the text is known to be refused.
    bool feed(const char* data, std::size_t size);
    // Ends the text: why the engine's reader must not see it, or nothing when it may.
    std::optional<std::string> finish();

    // The whole file at the path, read as a scene; a file that cannot be read is refused too.
    static std::optional<std::string> findSceneProblemInFile(const std::string& path);

private:
    enum class Encoding
    {
        Unknown,
        Bytes,
        Utf16LittleEndian,
        Utf16BigEndian,
        Utf32LittleEndian,
        Utf32BigEndian
    };

    void chooseEncoding();
    void watchMarkupTheEngineMisreads();
    void watchElements();
    void startElement(const char* name, const char** attributes);
    void refuse(const char* what);
    void watchCharacterReferences(const char* data, std::size_t size);
    void parseWholeUnits(bool last);
    void parse(const char* data, std::size_t size, bool last);
    bool appendCharacter(std::uint32_t unit, std::string& utf8);

    struct ParserFree
    {
        void operator()(XML_ParserStruct* parser) const;
    };
    std::unique_ptr<XML_ParserStruct, ParserFree> parser;
    Content content;
    MapFileLookup files;
    bool afterAmpersand = false; // the last byte parsed was '&'
    Encoding encoding = Encoding::Unknown;
    int depth = 0; // of the element being read
    std::string pending; // bytes not parsed yet: before the mark is known, a part unit
    std::uint32_t highSurrogate = 0; // the first half of a UTF-16 pair
    std::optional<std::string> problem;
};
