#include "core/Config.h"

#include "core/CIrrIniStub.h"
#include "core/Logger.h"

#include <irrlicht.h>

namespace
{
Config* instance = nullptr;
}

Config* Config::getInstance()
{
    if (!instance)
        instance = new Config();
    return instance;
}

void Config::setFileName(const irr::core::stringc& name)
{
    getInstance()->fileName = name;
}

void Config::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

void Config::giveFileSystem()
{
    if (fileSystem)
    {
        if (defaults)
            defaults->setFileSystem(fileSystem.get());
        live->setFileSystem(fileSystem.get());
        return;
    }
    Logger::getInstance().log(0, "Creating EDT_NULL device to save and open ini file");
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_ERROR;
    EngineRef<irr::IrrlichtDevice> temporary = adoptRef(irr::createDeviceEx(parameters));
    if (!temporary)
        return;
    // The documents keep the file system alive after the device is gone.
    if (defaults)
        defaults->setFileSystem(temporary->getFileSystem());
    live->setFileSystem(temporary->getFileSystem());
    temporary->closeDevice();
}

bool Config::repair()
{
    bool repaired = false;
    irr::core::array<irr::io::IrrIni::SSection*> sections = defaults->getSections();
    for (irr::u32 s = 0; s < sections.size(); ++s)
    {
        const irr::c8* name = sections[s]->name.c_str();
        if (!live->getSection(name))
            live->addSection(name);
        for (irr::u32 k = 0; k < sections[s]->keys.size(); ++k)
        {
            const irr::io::IrrIni::SKey* key = sections[s]->keys[k];
            // Any section of that name counts: a key added to the first of two would hide
            // the value the user gave in the second.
            if (live->getValue(name, key->name.c_str()))
                continue;
            live->setValue(name, key->name.c_str(), key->value.c_str());
            repaired = true;
        }
    }
    return repaired;
}

void Config::copyDefaultsInto(irr::io::IrrIni* document) const
{
    irr::core::array<irr::io::IrrIni::SSection*> sections = defaults->getSections();
    for (irr::u32 s = 0; s < sections.size(); ++s)
    {
        irr::io::IrrIni::SSection* copy = document->addSection(sections[s]->name.c_str());
        copy->comment = sections[s]->comment;
        for (irr::u32 k = 0; k < sections[s]->keys.size(); ++k)
            copy->keys.push_back(new irr::io::IrrIni::SKey(*sections[s]->keys[k]));
    }
}

irr::io::IrrIni* Config::open()
{
    if (live)
    {
        ++openCount;
        return live.get();
    }
    auto* document = new irr::io::CIrrIniStub(fileName.c_str());
    live = adoptRef<irr::io::IrrIni>(document);
    giveFileSystem();
    if (!document->getReadError().empty())
        return openUnreadable(document->getReadError());
    if (live->load())
    {
        Logger::getInstance().log(0, "Loaded INI from file");
        if (defaults && repair())
        {
            live->save();
            Logger::getInstance().log(0, "Repairing INI file");
        }
        ++openCount;
        return live.get();
    }
    // Missing or empty file: write the complete defaults, and let every reader until the
    // last close see them too (an empty document would answer zeros to nested readers).
    if (defaults)
    {
        defaults->setFileName(fileName.c_str());
        defaults->save();
        Logger::getInstance().log(0, "Saving Default INI file");
        copyDefaultsInto(live.get());
    }
    ++openCount;
    return live.get();
}

// A file that exists but cannot be read (no permission, not a regular file) is the user's
// and must survive: the program runs on the defaults and never writes over it.
irr::io::IrrIni* Config::openUnreadable(const irr::core::stringc& reason)
{
    Logger::getInstance().logf(1,
                               "Cannot read settings file %s (%s): using the default settings, the file is left "
                               "as it is",
                               fileName.c_str(), reason.c_str());
    live->setFileName("");
    if (defaults)
        copyDefaultsInto(live.get());
    ++openCount;
    return live.get();
}

void Config::close()
{
    --openCount;
    if (openCount > 0)
        return;
    openCount = 0;
    live.reset();
}
