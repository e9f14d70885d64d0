#pragma once

#include <irrString.h>

// The registration window's check of a typed e-mail address; the whole text must match.
bool isValidEmail(const irr::core::stringc& text);
