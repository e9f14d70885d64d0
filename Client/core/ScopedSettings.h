#pragma once

#include "core/IrrIni.h"

// One use of the settings document: Config::open on construction and the matching
// Config::close on destruction, so no return path can leave the open count unbalanced.
// The document is borrowed from Config; it stays valid while this object lives.
class ScopedSettings
{
public:
    ScopedSettings();
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    // None only when the settings could not be opened at all.
    irr::io::IrrIni* get() const { return document; }
    irr::io::IrrIni* operator->() const { return document; }
    irr::io::IrrIni& operator*() const { return *document; }
    explicit operator bool() const { return document != nullptr; }

private:
    irr::io::IrrIni* document;
};
