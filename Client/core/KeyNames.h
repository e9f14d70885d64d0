#pragma once

#include <irrString.h>

// Key bindings are stored in the settings file by name. Codes are the engine's key codes
// (equal to the Windows virtual-key numbers, mouse buttons included).

// 0 for "NONE", an empty name or any name not in the table; case of A-Z is ignored.
int keyCodeFromName(const irr::core::stringc& name);

// The name written for a code from 1 to 251 ("NONE" for codes without a name, and for
// anything outside 1..251).
const char* keyNameFromCode(int code);
