#pragma once

#include <map>
#include <string>

namespace mediagen
{

// A ZIP archive with stored (uncompressed) entries, written the same way every time:
// entries sorted by path, one fixed DOS timestamp, CRC-32 from zlib.
class ZipWriter
{
public:
    void add(const std::string& path, std::string bytes);
    std::string bytes() const;

private:
    std::map<std::string, std::string> entries; // sorted by path
};

} // namespace mediagen
