// Constants are named kCamel. Two families keep capitals because they are not ours to
// rename: the message types `PACKET_*` carry the protocol's own names for its messages,
// and the scene node type ids `ESNT_*` extend the engine's enumeration in its style.
#include "support/ClientSources.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace
{
// The names of the constants declared in `text` in capitals ("MAX_SPEED", "MASS").
std::vector<std::string> capitalConstants(const std::string& text)
{
    static const std::regex declaration(
        R"(\b(?:constexpr|const)\b[^;=(){}"]*?\b([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+|[A-Z][A-Z0-9]{2,})\s*(?:=|\[|\{))");
    std::vector<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

bool keepsCapitals(const std::string& name)
{
    return name.rfind("PACKET_", 0) == 0 || name.rfind("ESNT_", 0) == 0;
}
} // namespace

TEST(ConstantNames, TheScanFindsCapitalConstantsWhateverTheirType)
{
    const struct
    {
        const char* text;
        const char* found;
    } kCases[] = {
        {"static constexpr irr::f32 MAX_SPEED = 2.f;", "MAX_SPEED"},
        {"const char* const FONT_PATH = \"a\";", "FONT_PATH"},
        {"constexpr int MASS{4};", "MASS"},
        {"constexpr int kMass = 4;", ""},
        {"const Vector3 ORIGIN(0, 0, 0);", ""}, // a constructor call: left to review
    };
    for (const auto& c : kCases)
    {
        const std::vector<std::string> names = capitalConstants(c.text);
        EXPECT_EQ(names.empty() ? "" : names.front(), std::string(c.found)) << c.text;
    }
}

TEST(ConstantNames, OnlyTheProtocolAndEngineFamiliesKeepCapitals)
{
    std::ostringstream offenders;
    for (const ClientSource& source : readClientSources())
        for (const std::string& name : capitalConstants(source.text))
            if (!keepsCapitals(name))
                offenders << "  Client/" << source.relative << ": " << name << "\n";
    EXPECT_TRUE(offenders.str().empty()) << "Name these constants kCamel:\n" << offenders.str();
}
