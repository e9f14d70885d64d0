#pragma once

#include <string>

// The account that the login remembers in the settings file ([authentication] username and
// password). The password is kept only as the lower-case hexadecimal MD5 digest, never as
// typed; an empty field means nothing is stored.
struct StoredAccount
{
    std::string userName;
    std::string passwordDigest;
};

// Reads the stored account; a missing key reads as empty.
StoredAccount loadStoredAccount();
// Stores both fields and writes the settings file.
void saveStoredAccount(const StoredAccount& account);
