#pragma once

#include "core/IrrIni.h"

#include <irrString.h>

// The settings service: "client.ini" opened as an INI document, repaired against the
// built-in defaults, handed to whoever needs a setting and released by the last user.
// Every open() is matched by one close(); the file is read again at the next open after
// the last close, so changes made elsewhere are seen.
class Config
{
public:
    static Config* getInstance();
    // Creates the singleton when missing and sets the settings file's path.
    static void setFileName(const irr::core::stringc& fileName);
    static void destroyInstance();

    virtual ~Config();

    irr::core::stringc getFileName() const { return fileName; }

    // Takes ownership of the caller's reference.
    void setDefaults(irr::io::IrrIni* document);
    // The built-in defaults (the options menus restore from them); not grabbed for the caller.
    irr::io::IrrIni* getDefaults() const { return defaults; }

    irr::io::IrrIni* open();
    void close();
    int getOpenCount() const { return openCount; }

private:
    Config() = default;
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    void giveFileSystem();
    bool repair();
    irr::io::IrrIni* openUnreadable(const irr::core::stringc& reason);
    void copyDefaultsInto(irr::io::IrrIni* document) const;

    irr::core::stringc fileName;
    irr::io::IrrIni* live = nullptr;
    irr::io::IrrIni* defaults = nullptr;
    int openCount = 0;
};
