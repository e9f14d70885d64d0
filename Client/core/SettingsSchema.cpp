/*
 * Forwards each typed read and write of a Setting to the IrrIni document, using the section and
 * key name in that Setting's schema row. settingDefinition() indexes the table directly, so every
 * key name is spelled only in the schema. Only getValueOrDefaultAsInt applies a schema default;
 * every other getter returns whatever the document holds.
 */
#include "core/SettingsSchema.h"

#include "core/IrrIni.h"

#include <cstdlib>

// A key the document lacks gets IrrIni's own result here, not the row's default.
const irr::c8* getValue(const irr::io::IrrIni& settings, Setting setting)
{
    const SettingDefinition& key = settingDefinition(setting);
    return settings.getValue(key.section, key.name);
}

irr::s32 getValueAsInt(const irr::io::IrrIni& settings, Setting setting)
{
    const SettingDefinition& key = settingDefinition(setting);
    return settings.getValueAsInt(key.section, key.name);
}

irr::s32 getValueOrDefaultAsInt(const irr::io::IrrIni& settings, Setting setting)
{
    const SettingDefinition& key = settingDefinition(setting);
    // The default is used only when the key is missing and the row has text. A present but
    // non-numeric value still goes to getValueAsInt, and rows that take the desktop's values or
    // have no default fall through as well. For example, a missing tree_detail_distance reads as
    // strtol("50") = 50, and an empty default text reads as 0.
    if (!settings.getValue(key.section, key.name) && key.source == SettingDefault::kText)
        return static_cast<irr::s32>(std::strtol(key.text, nullptr, 10));
    return settings.getValueAsInt(key.section, key.name);
}

irr::u32 getValueAsUInt(const irr::io::IrrIni& settings, Setting setting)
{
    const SettingDefinition& key = settingDefinition(setting);
    return settings.getValueAsUInt(key.section, key.name);
}

irr::f32 getValueAsFloat(const irr::io::IrrIni& settings, Setting setting)
{
    const SettingDefinition& key = settingDefinition(setting);
    return settings.getValueAsFloat(key.section, key.name);
}

bool getValueAsBool(const irr::io::IrrIni& settings, Setting setting)
{
    const SettingDefinition& key = settingDefinition(setting);
    return settings.getValueAsBool(key.section, key.name);
}

irr::s32 getValueAsKeyCode(const irr::io::IrrIni& settings, Setting setting)
{
    const SettingDefinition& key = settingDefinition(setting);
    return settings.getValueAsKeyCode(key.section, key.name);
}

irr::video::E_DRIVER_TYPE getValueAsDriverType(const irr::io::IrrIni& settings, Setting setting)
{
    const SettingDefinition& key = settingDefinition(setting);
    return settings.getValueAsDriverType(key.section, key.name);
}

void setValue(irr::io::IrrIni& settings, Setting setting, const irr::c8* value)
{
    const SettingDefinition& key = settingDefinition(setting);
    settings.setValue(key.section, key.name, value);
}

void setValueAsUInt(irr::io::IrrIni& settings, Setting setting, irr::u32 value)
{
    const SettingDefinition& key = settingDefinition(setting);
    settings.setValueAsUInt(key.section, key.name, value);
}

void setValueAsInt(irr::io::IrrIni& settings, Setting setting, irr::s32 value)
{
    const SettingDefinition& key = settingDefinition(setting);
    settings.setValueAsInt(key.section, key.name, value);
}

void setValueAsBool(irr::io::IrrIni& settings, Setting setting, bool value)
{
    const SettingDefinition& key = settingDefinition(setting);
    settings.setValueAsBool(key.section, key.name, value);
}

// This uses the same section and name as getValueAsKeyCode, so a code written here is read back
// from the same key.
void setValueAsKeyCode(irr::io::IrrIni& settings, Setting setting, irr::s32 code)
{
    const SettingDefinition& key = settingDefinition(setting);
    settings.setValueAsKeyCode(key.section, key.name, code);
}

// The driver type is stored under the same row that getValueAsDriverType reads.
void setValueAsDriverType(irr::io::IrrIni& settings, Setting setting, irr::video::E_DRIVER_TYPE value)
{
    const SettingDefinition& key = settingDefinition(setting);
    settings.setValueAsDriverType(key.section, key.name, value);
}
