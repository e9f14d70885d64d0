#pragma once

#include <irrString.h>
#include <irrTypes.h>

// Host and port typed into the add-server window as "host:port".
struct ServerAddress
{
    irr::core::stringc host;
    irr::u16 port;
};

// Splits at ':' skipping empty pieces; host "127.0.0.1" and port 20000 when missing. The
// port is the leading decimal number of the second piece (white space and one sign
// allowed, 0 when there is none), kept to 16 bits; numbers of any length wrap instead
// of overflowing.
ServerAddress parseServerAddress(const irr::core::stringc& text);
