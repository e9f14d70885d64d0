#pragma once

#include <irrString.h>

#include <vector>

// Cuts a text piece into the words a wrapping text area places one by one: a space starts
// a new word and belongs to it, of a run of spaces only the last one remains, an empty
// piece has no words and a trailing space is a word of its own.
// "ab  cd " gives "ab", " cd", " ".
std::vector<irr::core::stringw> splitWords(const irr::core::stringw& piece);

// The word without leading and trailing spaces.
irr::core::stringw trimSpaces(const irr::core::stringw& word);
