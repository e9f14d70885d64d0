/*
 * Checks e-mail text against one regular expression compiled at first use.
 */
#include "core/EmailCheck.h"

#include <boost/regex.hpp>

bool isValidEmail(const irr::core::stringc& text)
{
    static const boost::regex pattern("[\\w.-]+@{1}([a-zA-Z0-9-]+\\.{1})+[a-zA-Z]{2,}");
    return boost::regex_match(text.c_str(), pattern);
}
