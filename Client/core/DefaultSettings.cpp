/*
 * Builds the default settings document in one pass over the settings schema, opening a section
 * whenever a row's section name differs from the previous row's, and writing each row's default as
 * text.
 */
#include "core/DefaultSettings.h"

#include "core/CIrrIniStub.h"
#include "core/SettingsSchema.h"

#include <cstring>
#include <string>

namespace
{
// The default text of one row; the desktop's values are known only now.
std::string defaultText(const SettingDefinition& row, const DesktopMode& desktop)
{
    switch (row.source)
    {
    case SettingDefault::kDesktopWidth:
        return std::to_string(desktop.width);
    case SettingDefault::kDesktopHeight:
        return std::to_string(desktop.height);
    case SettingDefault::kDesktopDepth:
        return std::to_string(desktop.depth);
    case SettingDefault::kText:
        return row.text;
    case SettingDefault::kNone:
        break;
    }
    return std::string();
}
} // namespace

EngineRef<irr::io::IrrIni> createDefaultSettingsDocument(const DesktopMode& desktop)
{
    EngineRef<irr::io::IrrIni> document = adoptRef<irr::io::IrrIni>(new irr::io::CIrrIniStub());
    const char* section = nullptr;
    for (const SettingDefinition& row : kSettingsSchema)
    {
        // Only neighbouring rows are compared, so rows of one section must stand together; a
        // section name that comes back after another leads to a second addSection call.
        if (!section || std::strcmp(row.section, section) != 0)
        {
            section = row.section;
            document->addSection(section);
        }
        // A kNone row still opens its section but gets no key.
        if (row.source != SettingDefault::kNone)
            document->setValue(section, row.name, defaultText(row, desktop).c_str());
    }
    return document;
}
