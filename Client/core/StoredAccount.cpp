/*
 * Moves the remembered account between the settings file and a StoredAccount. Each call opens its
 * own ScopedSettings; when that fails, loading returns empty fields and saving writes nothing.
 */
#include "core/StoredAccount.h"

#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"

namespace
{
std::string valueOrEmpty(const irr::c8* value)
{
    // A null pointer, as for a key not in the file, becomes the empty string, since std::string
    // cannot be built from null.
    return value ? std::string(value) : std::string();
}
} // namespace

StoredAccount loadStoredAccount()
{
    StoredAccount account;
    ScopedSettings settings;
    if (!settings)
        return account;
    account.userName = valueOrEmpty(getValue(*settings, Setting::kUserName));
    account.passwordDigest = valueOrEmpty(getValue(*settings, Setting::kPassword));
    return account;
}

void saveStoredAccount(const StoredAccount& account)
{
    ScopedSettings settings;
    if (!settings)
        return;
    setValue(*settings, Setting::kUserName, account.userName.c_str());
    setValue(*settings, Setting::kPassword, account.passwordDigest.c_str());
    settings->save();
}
