#pragma once

#include <irrlicht.h>

// Readers of the vegetation files' value lists: three numbers split at the first character
// of the separator (runs of it count as one). Anything but three tokens leaves the default.

// "%i" numbers (decimal, 0x hexadecimal, 0 octal), the low 8 bits each as red, green,
// blue; alpha 255. White by default; a token that is not a number reads 0.
irr::video::SColor parseColor(const wchar_t* text, const wchar_t* separator);

// "%f" numbers as x, y, z. (1, 1, 1) by default; a token that does not convert stays 1.
irr::core::vector3df parseVector3(const wchar_t* text, const wchar_t* separator);

// The number of tokens of the text split as above.
irr::u32 countTokens(const wchar_t* text, const wchar_t* separator);
