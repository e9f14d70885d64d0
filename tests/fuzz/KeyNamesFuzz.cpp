// Key names come from the settings file: any bytes map to a code in the key table's
// range, and every name written for a code reads back as that code.
#include "core/KeyNames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int code = keyCodeFromName(text.c_str());
    if (code < 0 || code > 0xFF)
        std::abort();
    const char* name = keyNameFromCode(code);
    if (!name || keyCodeFromName(name) != (std::string(name) == "NONE" ? 0 : code))
        std::abort();
    return 0;
}
