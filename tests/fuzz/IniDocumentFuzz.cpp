// The settings file is whatever the user's disk holds: any bytes load without a crash, and
// what save() writes loads back as the same document (the same sections, keys, values and
// comments, in the same order), which save() writes again byte for byte.
#include "core/CIrrIniStub.h"
#include "support/IniDocumentDump.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// The document reads a file: one private file, rewritten for every input.
std::string gPath;

void removeFile()
{
    std::remove(gPath.c_str());
}

void writeFile(const char* bytes, size_t size)
{
    std::FILE* file = std::fopen(gPath.c_str(), "wb");
    if (!file || std::fwrite(bytes, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A file in memory is the cheapest to rewrite; /tmp serves where there is none.
    for (const char* folder : {"/dev/shm", "/tmp"})
    {
        std::string pattern = std::string(folder) + "/fuzz_ini-XXXXXX";
        int fd = mkstemp(&pattern[0]);
        if (fd < 0)
            continue;
        close(fd);
        gPath = pattern;
        break;
    }
    if (gPath.empty())
        std::abort();
    std::atexit(removeFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile(reinterpret_cast<const char*>(data), size);
    irr::io::CIrrIniStub first(gPath.c_str());
    first.load();
    const irr::core::stringc written = first.toText();

    writeFile(written.c_str(), written.size());
    irr::io::CIrrIniStub second(gPath.c_str());
    second.load();
    if (dumpIniDocument(second) != dumpIniDocument(first))
        std::abort();
    if (second.toText() != written)
        std::abort();
    return 0;
}
