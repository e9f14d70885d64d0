/*
 * Balances Config::open with close, calling close only when a document was returned.
 */
#include "core/ScopedSettings.h"

#include "core/Config.h"

ScopedSettings::ScopedSettings() : document(Config::getInstance()->open()) {}

ScopedSettings::~ScopedSettings()
{
    if (document)
        Config::getInstance()->close();
}
