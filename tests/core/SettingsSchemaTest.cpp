#include "support/ClientSources.h"

#include "core/CIrrIniStub.h"
#include "core/DefaultSettings.h"
#include "core/SettingsSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
const DesktopMode kDesktop{1280, 720, 24};

// None for a key without a default.
std::optional<std::string> expectedDefault(const SettingDefinition& row)
{
    switch (row.source)
    {
    case SettingDefault::kDesktopWidth:
        return std::to_string(kDesktop.width);
    case SettingDefault::kDesktopHeight:
        return std::to_string(kDesktop.height);
    case SettingDefault::kDesktopDepth:
        return std::to_string(kDesktop.depth);
    case SettingDefault::kText:
        return std::string(row.text);
    case SettingDefault::kNone:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> valueOf(const irr::c8* value)
{
    return value ? std::optional<std::string>(value) : std::nullopt;
}

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// True when the text calls one of the document's named operations on an object, with a
// section and a key (two arguments at least): "->getValueAsInt(a, b" or ".setValue(a, b".
bool callsANamedOperation(const std::string& text)
{
    static const char* const kOperations[] = {"getValue",   "setValue",          "keyExists",
                                              "getComment", "setSectionComment", "setKeyComment"};
    for (const char* operation : kOperations)
        for (size_t at = text.find(operation); at != std::string::npos; at = text.find(operation, at + 1))
        {
            const bool onObject = (at >= 1 && text[at - 1] == '.') || (at >= 2 && text.compare(at - 2, 2, "->") == 0);
            size_t next = at + std::strlen(operation);
            while (next < text.size() && isWordCharacter(text[next]))
                ++next;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                ++next;
            if (!onObject || next >= text.size() || text[next] != '(')
                continue;
            const size_t end = text.find_first_of("(),;", next + 1);
            if (end != std::string::npos && text[end] == ',')
                return true;
        }
    return false;
}
} // namespace

// Code names a setting only as a Setting, a row of the schema: walking the schema against
// the generated defaults covers every key that any reader can use.
TEST(SettingsSchema, EveryKeyAReaderCanNameIsInTheDefaultsWithItsDefault)
{
    EngineRef<irr::io::IrrIni> defaults = createDefaultSettingsDocument(kDesktop);
    std::vector<std::string> withoutDefault;
    for (const SettingDefinition& row : kSettingsSchema)
    {
        EXPECT_EQ(valueOf(getValue(*defaults, row.id)), expectedDefault(row)) << row.section << "/" << row.name;
        if (row.source == SettingDefault::kNone)
            withoutDefault.push_back(row.name);
    }
    // Every key a reader names has a default: a key without one would read as 0 (the tree
    // distance did: every tree was a flat picture until the options were saved).
    EXPECT_EQ(withoutDefault, std::vector<std::string>{});
}

TEST(SettingsSchema, TheDefaultsHoldNothingButTheSchemaInItsOrder)
{
    EngineRef<irr::io::IrrIni> defaults = createDefaultSettingsDocument(kDesktop);
    std::vector<std::string> documentKeys, schemaKeys;
    const irr::core::array<irr::io::IrrIni::SSection*> sections = defaults->getSections();
    for (irr::u32 s = 0; s < sections.size(); ++s)
        for (irr::u32 k = 0; k < sections[s]->keys.size(); ++k)
            documentKeys.push_back(std::string(sections[s]->name.c_str()) + "/" + sections[s]->keys[k]->name.c_str());
    for (const SettingDefinition& row : kSettingsSchema)
        if (row.source != SettingDefault::kNone)
            schemaKeys.push_back(std::string(row.section) + "/" + row.name);
    EXPECT_EQ(documentKeys, schemaKeys);

    std::vector<std::string> sectionNames;
    for (irr::u32 s = 0; s < sections.size(); ++s)
        sectionNames.push_back(sections[s]->name.c_str());
    EXPECT_EQ(sectionNames,
              (std::vector<std::string>{"device", "video", "audio", "controls", "tank", "authentication"}));
}

// Outside the settings core, nothing asks the document for a key by a name of its own: a
// named getter or setter called on a document would bypass the schema.
TEST(SettingsSchema, NoCodeOutsideTheSettingsCoreNamesAKeyItself)
{
    const std::vector<std::string> settingsCore = {
        "core/CIrrIniStub.cpp", "core/CIrrIniStub.h",       "core/IrrIni.h",
        "core/Config.cpp",      "core/DefaultSettings.cpp", "core/SettingsSchema.cpp"};
    std::vector<std::string> offenders;
    for (const ClientSource& source : readClientSources())
    {
        const bool inCore = std::find(settingsCore.begin(), settingsCore.end(), source.relative) != settingsCore.end();
        if (!inCore && callsANamedOperation(source.text))
            offenders.push_back(source.relative);
    }
    EXPECT_TRUE(offenders.empty()) << "name settings through the schema in: " << ::testing::PrintToString(offenders);
}
