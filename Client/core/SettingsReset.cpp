/*
 * Restores the open settings document to the defaults. It first copies every key of the kept
 * sections, clears the document and copies each default section and key into it. It then writes
 * the kept keys back over the defaults and saves the file. Section and key names are compared
 * without regard to case.
 */
#include "core/SettingsReset.h"

#include "core/Config.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
using KeptValues = std::vector<std::pair<std::string, std::pair<std::string, std::string>>>;

bool isKept(const irr::core::stringc& section)
{
    // Because case is ignored, a file's "[Tank]" section is kept too.
    return section.equals_ignore_case(kAuthenticationSection) || section.equals_ignore_case(kTankSection);
}

KeptValues keptValues(const irr::io::IrrIni& document)
{
    KeptValues kept;
    irr::core::array<irr::io::IrrIni::SSection*> sections = document.getSections();
    for (irr::u32 s = 0; s < sections.size(); ++s)
    {
        if (!isKept(sections[s]->name))
            continue;
        // The values are copied as plain strings, so they do not depend on the document once
        // clear() runs below.
        for (irr::u32 k = 0; k < sections[s]->keys.size(); ++k)
            kept.push_back(
                {sections[s]->name.c_str(), {sections[s]->keys[k]->name.c_str(), sections[s]->keys[k]->value.c_str()}});
    }
    return kept;
}
// Puts a kept key back as it was, whatever the defaults said.
void keep(irr::io::IrrIni& document, const std::string& section, const std::string& key, const std::string& value)
{
    irr::io::IrrIni::SSection* target = document.getSection(section.c_str());
    if (!target)
        target = document.addSection(section.c_str());
    // A key already present, usually from the defaults, is overwritten in place, so no key appears
    // twice.
    for (irr::u32 k = 0; k < target->keys.size(); ++k)
        if (target->keys[k]->name.equals_ignore_case(key.c_str()))
        {
            target->keys[k]->value = value.c_str();
            return;
        }
    // A kept key that the defaults lack is appended to the end of its section.
    auto* added = new irr::io::IrrIni::SKey();
    added->name = key.c_str();
    added->value = value.c_str();
    target->keys.push_back(added);
}
} // namespace

bool resetSettingsToDefaults()
{
    Config* config = Config::getInstance();
    const irr::io::IrrIni* defaults = config->getDefaults();
    ScopedSettings settings;
    // When nothing was opened, or there are no defaults, the file is left untouched and false is
    // returned.
    if (!settings || !defaults)
    {
        Logger::getInstance().log(1, "No settings to restore the defaults into");
        return false;
    }
    const KeptValues kept = keptValues(*settings);
    settings->clear();
    irr::core::array<irr::io::IrrIni::SSection*> sections = defaults->getSections();
    for (irr::u32 s = 0; s < sections.size(); ++s)
    {
        irr::io::IrrIni::SSection* copy = settings->addSection(sections[s]->name.c_str());
        copy->comment = sections[s]->comment;
        for (irr::u32 k = 0; k < sections[s]->keys.size(); ++k)
            copy->keys.push_back(new irr::io::IrrIni::SKey(*sections[s]->keys[k]));
    }
    // The kept values are applied after the defaults, so a stored user name replaces the empty
    // default one.
    for (const auto& value : kept)
        keep(*settings, value.first, value.second.first, value.second.second);
    return settings->save();
}
