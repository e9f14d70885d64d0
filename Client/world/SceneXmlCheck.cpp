#include "world/SceneXmlCheck.h"

#include "world/SceneFileNames.h"

#include <expat.h>

#include <cstring>
#include <fstream>

namespace
{
// Larger pieces are parsed in parts: expat takes an int length.
constexpr std::size_t kLargestPiece = 1u << 20;

bool startsWith(const std::string& bytes, const char* mark, std::size_t length)
{
    return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
}

std::uint32_t unitAt(const std::string& bytes, std::size_t at, std::size_t width, bool bigEndian)
{
    std::uint32_t unit = 0;
    for (std::size_t i = 0; i < width; ++i)
    {
        const std::uint32_t byte = std::uint8_t(bytes[at + (bigEndian ? i : width - 1 - i)]);
        unit = (unit << 8) | byte;
    }
    return unit;
}

bool holdsAngleBracket(const char* text)
{
    return text && std::strpbrk(text, "<>") != nullptr;
}

void appendUtf8(std::uint32_t code, std::string& out)
{
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
        out += char(0xC0 | (code >> 6)), out += char(0x80 | (code & 0x3F));
    else if (code < 0x10000)
        out += char(0xE0 | (code >> 12)), out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
    else
        out += char(0xF0 | (code >> 18)), out += char(0x80 | ((code >> 12) & 0x3F)),
            out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
}
} // namespace

void SceneXmlCheck::ParserFree::operator()(XML_ParserStruct* xml) const
{
    XML_ParserFree(xml);
}

SceneXmlCheck::SceneXmlCheck(Content content, MapFileLookup files) : content(content), files(std::move(files)) {}
SceneXmlCheck::~SceneXmlCheck() = default;

bool SceneXmlCheck::feed(const char* data, std::size_t size)
{
    if (problem)
        return false;
    if (encoding == Encoding::Bytes)
        parse(data, size, false);
    else
    {
        pending.append(data, size);
        if (encoding == Encoding::Unknown && pending.size() >= 4)
            chooseEncoding();
        if (encoding != Encoding::Unknown)
            parseWholeUnits(false);
    }
    return !problem;
}

std::optional<std::string> SceneXmlCheck::finish()
{
    if (problem)
        return problem;
    if (encoding == Encoding::Unknown)
        chooseEncoding();
    if (encoding == Encoding::Bytes)
        parse("", 0, true);
    else
        parseWholeUnits(true);
    return problem;
}

// The marks in the engine's order; the parser reads what this check hands it as UTF-8, or
// byte for byte as Latin-1, which gives every byte a character of its own as the engine does.
void SceneXmlCheck::chooseEncoding()
{
    if (startsWith(pending, "\x00\x00\xFE\xFF", 4))
        encoding = Encoding::Utf32BigEndian;
    else if (startsWith(pending, "\xFF\xFE\x00\x00", 4))
        encoding = Encoding::Utf32LittleEndian;
    else if (startsWith(pending, "\xFE\xFF", 2))
        encoding = Encoding::Utf16BigEndian;
    else if (startsWith(pending, "\xFF\xFE", 2))
        encoding = Encoding::Utf16LittleEndian;
    else
        encoding = Encoding::Bytes;
    const bool wide = encoding != Encoding::Bytes;
    std::size_t mark = startsWith(pending, "\xEF\xBB\xBF", 3) ? 3 : 0;
    if (wide)
        mark = encoding == Encoding::Utf16BigEndian || encoding == Encoding::Utf16LittleEndian ? 2 : 4;
    pending.erase(0, mark);
    parser.reset(XML_ParserCreate(wide ? "UTF-8" : "ISO-8859-1"));
    if (!parser)
        problem = std::string("no XML parser");
    else
    {
        watchMarkupTheEngineMisreads();
        watchElements();
    }
    if (encoding == Encoding::Bytes)
    {
        std::string bytes;
        bytes.swap(pending);
        parse(bytes.data(), bytes.size(), false);
    }
}

// The engine's reader ends a processing instruction at its first '>', and a comment or
// doctype where its '<' and '>' balance, reading what follows as elements (where its
// over-reads and huge allocations live). Expat ends them where XML does, so such markup
// would pass this check and be read differently: it is refused. The leading declaration
// is no processing instruction to expat, and holds no '>'.
void SceneXmlCheck::watchMarkupTheEngineMisreads()
{
    XML_SetUserData(parser.get(), this);
    XML_SetProcessingInstructionHandler(parser.get(), [](void* check, const XML_Char*, const XML_Char*) {
        static_cast<SceneXmlCheck*>(check)->refuse("a processing instruction");
    });
    XML_SetCommentHandler(parser.get(), [](void* check, const XML_Char* text) {
        if (holdsAngleBracket(text))
            static_cast<SceneXmlCheck*>(check)->refuse("a comment that holds '<' or '>'");
    });
    XML_SetStartDoctypeDeclHandler(
        parser.get(), [](void* check, const XML_Char*, const XML_Char* system, const XML_Char*, int hasInternalSubset) {
            if (hasInternalSubset || holdsAngleBracket(system))
                static_cast<SceneXmlCheck*>(check)->refuse("a doctype that holds '<' or '>'");
        });
}

// The depth bound holds for every text; a scene's elements are also read for the files
// they name.
void SceneXmlCheck::watchElements()
{
    XML_SetElementHandler(
        parser.get(),
        [](void* check, const XML_Char* name, const XML_Char** attributes) {
            static_cast<SceneXmlCheck*>(check)->startElement(name, attributes);
        },
        [](void* check, const XML_Char*) { --static_cast<SceneXmlCheck*>(check)->depth; });
}

void SceneXmlCheck::startElement(const char* name, const char** attributes)
{
    if (++depth > kMaxDepth)
    {
        refuse(("elements nested deeper than " + std::to_string(kMaxDepth)).c_str());
        return;
    }
    if (content != Content::Scene)
        return;
    if (std::optional<std::string> reason = SceneFileNames::findProblem(name, attributes, files))
        refuse(reason->c_str());
}

void SceneXmlCheck::refuse(const char* what)
{
    if (problem)
        return;
    problem = std::string(what) + " at line " + std::to_string(XML_GetCurrentLineNumber(parser.get()));
    XML_StopParser(parser.get(), XML_FALSE);
}

// Whole units of a wide text, turned into UTF-8; a part unit waits for the next piece. One
// left at the end is refused: the engine would read it as one more character.
void SceneXmlCheck::parseWholeUnits(bool last)
{
    const bool wide32 = encoding == Encoding::Utf32BigEndian || encoding == Encoding::Utf32LittleEndian;
    const bool bigEndian = encoding == Encoding::Utf32BigEndian || encoding == Encoding::Utf16BigEndian;
    const std::size_t width = wide32 ? 4 : 2;
    if (last && pending.size() % width != 0)
    {
        problem = "a " + std::string(wide32 ? "UTF-32" : "UTF-16") + " text whose length is not a whole number of " +
                  std::to_string(width) + "-byte units";
        return;
    }
    const std::size_t whole = pending.size() - pending.size() % width;
    std::string utf8;
    for (std::size_t at = 0; at < whole && !problem; at += width)
        if (!appendCharacter(unitAt(pending, at, width, bigEndian), utf8))
            problem = "a character that is not one at byte " + std::to_string(at);
    pending.erase(0, whole);
    if (last && highSurrogate && !problem)
        problem = std::string("a text that ends inside a character");
    if (!problem)
        parse(utf8.data(), utf8.size(), last);
}

// False for a unit that is no character: a lone UTF-16 surrogate or a UTF-32 value beyond
// the last code point.
bool SceneXmlCheck::appendCharacter(std::uint32_t unit, std::string& utf8)
{
    const bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (highSurrogate)
    {
        if (!low)
            return false;
        appendUtf8(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00), utf8);
        highSurrogate = 0;
        return true;
    }
    const bool wide16 = encoding == Encoding::Utf16BigEndian || encoding == Encoding::Utf16LittleEndian;
    if (high && wide16)
    {
        highSurrogate = unit;
        return true;
    }
    if (high || low || unit > 0x10FFFF)
        return false;
    appendUtf8(unit, utf8);
    return true;
}

// Looked for in the text as expat gets it, across the pieces.
void SceneXmlCheck::watchCharacterReferences(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size && !problem; ++i)
    {
        if (afterAmpersand && data[i] == '#')
            problem = std::string("a character reference, which the engine reads as it stands");
        afterAmpersand = data[i] == '&';
    }
}

void SceneXmlCheck::parse(const char* data, std::size_t size, bool last)
{
    if (content == Content::Scene)
        watchCharacterReferences(data, size);
    if (problem)
        return;
    do
    {
        const std::size_t piece = size < kLargestPiece ? size : kLargestPiece;
        const bool end = last && piece == size;
        if (XML_Parse(parser.get(), data, int(piece), end ? XML_TRUE : XML_FALSE) == XML_STATUS_ERROR)
        {
            if (!problem) // a handler's refusal stopped the parser: its reason stays
                problem = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                          std::to_string(XML_GetCurrentLineNumber(parser.get()));
            return;
        }
        data += piece;
        size -= piece;
    } while (size > 0);
}

std::optional<std::string> SceneXmlCheck::findSceneProblemInFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string("cannot be read");
    SceneXmlCheck check(Content::Scene);
    char buffer[16384];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        if (!check.feed(buffer, std::size_t(in.gcount())))
            break;
    if (in.bad())
        return std::string("cannot be read");
    return check.finish();
}
