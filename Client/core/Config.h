#pragma once

#include "core/EngineRef.h"
#include "core/IrrIni.h"

#include <IFileSystem.h>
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

    virtual ~Config() = default;

    irr::core::stringc getFileName() const { return fileName; }

    void setDefaults(EngineRef<irr::io::IrrIni> document) { defaults = std::move(document); }
    // The built-in defaults (the options menus restore from them); not grabbed for the caller.
    irr::io::IrrIni* getDefaults() const { return defaults.get(); }

    // The engine device's file system, which the documents read and write through; without
    // one a null device is made for each first open. The device owner gives it.
    void setFileSystem(irr::io::IFileSystem* files) { fileSystem = shareRef(files); }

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
    EngineRef<irr::io::IrrIni> live; // from the first open() to the last close()
    EngineRef<irr::io::IrrIni> defaults;
    EngineRef<irr::io::IFileSystem> fileSystem;
    int openCount = 0;
};
