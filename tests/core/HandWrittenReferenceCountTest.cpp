// Engine references are counted by EngineRef: a grab() or drop() written by hand is a count
// that an early return, an exception or a later edit can leave unbalanced. The code is scanned
// for them, and only the files listed below may still have them, each no more than it has.
#include "support/ClientSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>

namespace
{
// The files (relative to Client/) that may still call grab() or drop() themselves, with how
// many such calls each has: a new call fails the test, and so does a call removed without
// lowering its row, so that the list only shrinks. EngineRef.h is the handle itself; the
// others are what was left when the scan came, to move to EngineRef or to keep where the
// engine's protocol wants the raw call.
const std::map<std::string, int> kAllowedCalls = {
    {"core/EngineRef.h", 4},
    {"view/DecalSceneNode.cpp", 1},
};

// Where the comment or literal that starts at `at` ends (one past its last character).
size_t endOfCommentOrLiteral(const std::string& text, size_t at)
{
    if (text.compare(at, 2, "//") == 0)
        return std::min(text.find('\n', at), text.size());
    if (text.compare(at, 2, "/*") == 0)
        return std::min(text.find("*/", at + 2), text.size() - 2) + 2;
    const char quote = text[at];
    if (quote != '"' && quote != '\'')
        return at;
    for (++at; at < text.size() && text[at] != quote; ++at)
        if (text[at] == '\\')
            ++at;
    return std::min(at + 1, text.size());
}

// The text with comments, string literals and character literals each made one space, so
// that only code is matched.
std::string codeOnly(const std::string& text)
{
    std::string code;
    code.reserve(text.size());
    for (size_t at = 0; at < text.size();)
    {
        const size_t end = endOfCommentOrLiteral(text, at);
        code += end == at ? text[at] : ' ';
        at = end == at ? at + 1 : end;
    }
    return code;
}

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// True when the name at `at` is called on an object with no arguments: "->name()" or
// ".name()", spaces allowed between the tokens.
bool isMemberCallWithoutArguments(const std::string& code, size_t at, size_t length)
{
    size_t before = at;
    while (before > 0 && isSpace(code[before - 1]))
        --before;
    const bool onObject =
        (before >= 1 && code[before - 1] == '.') || (before >= 2 && code.compare(before - 2, 2, "->") == 0);
    size_t after = at + length;
    while (after < code.size() && isSpace(code[after]))
        ++after;
    if (!onObject || after >= code.size() || code[after] != '(')
        return false;
    ++after;
    while (after < code.size() && isSpace(code[after]))
        ++after;
    return after < code.size() && code[after] == ')';
}

int handWrittenCalls(const std::string& text)
{
    const std::string code = codeOnly(text);
    int calls = 0;
    for (const std::string name : {"grab", "drop"})
        for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1))
            calls += isMemberCallWithoutArguments(code, at, name.size()) ? 1 : 0;
    return calls;
}
} // namespace

// The scan counts calls in code, whatever the spacing, and nothing said about them.
TEST(HandWrittenReferenceCount, CountsCallsInCodeButNotInCommentsOrText)
{
    const struct
    {
        const char* text;
        int calls;
    } kCases[] = {
        {"mesh->drop();", 1},
        {"texture -> grab ( );\nmesh.drop();", 2},
        {"// mesh->drop();\nmesh->drop();", 1},
        {"/* node->grab(); */ node->remove();", 0},
        {"log(\"call mesh->drop() \\\" twice\"); drop();", 0},
        {"char c = '\\''; mesh->drop();", 1},
        {"mesh->dropAll(); mesh->drop(x);", 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(handWrittenCalls(c.text), c.calls) << c.text;
}

TEST(HandWrittenReferenceCount, OnlyTheAllowedFilesCallGrabOrDropThemselves)
{
    std::map<std::string, int> found;
    for (const ClientSource& source : readClientSources())
        if (const int calls = handWrittenCalls(source.text))
            found[source.relative] = calls;
    std::map<std::string, int> allowedAndFound = kAllowedCalls;
    allowedAndFound.insert(found.begin(), found.end());
    std::ostringstream more, fewer;
    for (const auto& [file, unused] : allowedAndFound)
    {
        const int calls = found.count(file) ? found.at(file) : 0;
        const int allowance = kAllowedCalls.count(file) ? kAllowedCalls.at(file) : 0;
        std::ostringstream& list = calls > allowance ? more : fewer;
        if (calls != allowance)
            list << "  Client/" << file << ": " << calls << " calls, " << allowance << " allowed\n";
    }
    EXPECT_TRUE(more.str().empty())
        << "Hand-written grab()/drop() calls: hold the engine reference in an EngineRef instead "
           "(Client/core/EngineRef.h: adoptRef for what new or a createXxx call hands over, shareRef for an object "
           "held elsewhere, keptByParent for a GUI element or node its parent keeps).\n"
        << more.str();
    EXPECT_TRUE(fewer.str().empty()) << "Fewer grab()/drop() calls than allowed: lower these rows of kAllowedCalls "
                                        "in this test (remove a row at 0), so that no call can come back.\n"
                                     << fewer.str();
}
