#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ZIP archives written byte by byte for the map-file tests: well-formed ones (stored or
// deflated entries, their sizes in the local header or in a descriptor after the data) and
// the single records that malformed ones are made of.
class ZipBuilder
{
public:
    struct Member
    {
        std::string name;
        std::string data;
        bool deflated = false;
        bool sizesAfterData = false; // general-purpose flag bit 3 and a data descriptor
    };

    ZipBuilder& add(Member member);
    // Local headers with their data, the central directory and the end record.
    std::string bytes() const;

    // One local header with its name and extra field, as given.
    static std::string localHeader(const std::string& name, unsigned flags, unsigned method, std::uint32_t crc,
                                   std::uint32_t packedSize, std::uint32_t size, const std::string& extra = "");
    static std::uint32_t crc(const std::string& data);

private:
    std::vector<Member> members;
};
