#pragma once

#include "support/ZipBuilder.h"

#include <string>
#include <vector>

// The entries of a well-formed ZIP archive, read with libzip: for tests that take an
// archive apart (the map files kept as regression cases) to build others from its pieces.
class ZipContents
{
public:
    // Every entry in the archive's order, its bytes unpacked; throws on a broken archive.
    static std::vector<ZipBuilder::Member> read(const std::string& archive);
    // The bytes of the entry of that name; throws when there is none.
    static std::string entry(const std::string& archive, const std::string& name);
};
