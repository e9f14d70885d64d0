/*
 * Builds a ZIP archive in memory whose entries are all stored uncompressed. add fills a
 * path-sorted map; bytes walks it once, appending each local header and its data to the output
 * while collecting the matching central-directory records in a second buffer, then appends that
 * buffer and the end record. All fields go out little-endian through put16 and put32.
 */
#include "ZipWriter.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace mediagen
{

namespace
{

// 2020-01-01 00:00:00 in DOS date/time fields.
constexpr uint16_t kDosTime = 0;
// Year 2020 is stored as 40 from bit 9 up, month 1 in bits 5 to 8 and day 1 in the low bits: 20480
// + 32 + 1 = 20513.
constexpr uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

void put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The fields local and central headers share, from "version needed" to the name length.
void commonFields(std::string& out, uint32_t crc, uint32_t size, size_t nameLength)
{
    put16(out, 10); // version needed: 1.0
    put16(out, 0); // flags
    put16(out, 0); // stored
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, crc);
    put32(out, size); // compressed
    put32(out, size); // uncompressed
    put16(out, static_cast<uint32_t>(nameLength));
    put16(out, 0); // extra length
}

} // namespace

void ZipWriter::add(const std::string& path, std::string content)
{
    // Adding a path again replaces its content, and the map order, not call order, decides entry
    // order.
    entries[path] = std::move(content);
}

std::string ZipWriter::bytes() const
{
    std::string out, central;
    for (const auto& [path, content] : entries)
    {
        // Entries above these sizes abort the archive with an exception instead of truncating the
        // 32-bit fields.
        if (content.size() > 0xFFFFFFF0u || out.size() > 0xFFFFFFF0u)
            throw std::runtime_error("archive too large for a plain ZIP");
        uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        // The central record below stores this offset so readers can find the local header.
        uint32_t offset = static_cast<uint32_t>(out.size());
        uint32_t size = static_cast<uint32_t>(content.size());
        put32(out, 0x04034b50);
        commonFields(out, crc, size, path.size());
        out += path;
        out += content;

        put32(central, 0x02014b50);
        put16(central, 20); // made by
        commonFields(central, crc, size, path.size());
        put16(central, 0); // comment length
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central += path;
    }
    uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

} // namespace mediagen
