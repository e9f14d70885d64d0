/*
 * Builds a ZIP archive in memory from the members added in order. bytes() writes each member's
 * local header and data, and a data descriptor after the data when asked, while collecting one
 * central directory record per member. The central directory and an end record follow. localHeader
 * and crc are public so tests can assemble malformed archives from the same records.
 */
#include "support/ZipBuilder.h"

#include <zlib.h>

#include <stdexcept>

namespace
{
constexpr unsigned kStored = 0;
constexpr unsigned kDeflated = 8;
// General-purpose flag bit 3: CRC and sizes are zero in the local header and follow the data.
constexpr unsigned kSizesAfterData = 1u << 3;

// Little-endian, lowest byte first: put(out, 0x21, 2) appends 0x21 then 0x00.
void put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// Raw deflate (no zlib header), as a ZIP entry holds it.
std::string deflateRaw(const std::string& data)
{
    z_stream stream{};
    // Negative window bits (-15) ask zlib for raw deflate without its header and checksum.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives room for the worst case, so one Z_FINISH call must end the stream;
    // anything else throws.
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    return out;
}
} // namespace

ZipBuilder& ZipBuilder::add(Member member)
{
    members.push_back(std::move(member));
    return *this;
}

std::uint32_t ZipBuilder::crc(const std::string& data)
{
    return std::uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
}

std::string ZipBuilder::localHeader(const std::string& name, unsigned flags, unsigned method, std::uint32_t crc,
                                    std::uint32_t packedSize, std::uint32_t size, const std::string& extra)
{
    std::string out;
    put(out, 0x04034b50, 4), put(out, 20, 2), put(out, flags, 2), put(out, method, 2);
    put(out, 0, 2), put(out, 0x21, 2); // time 00:00:00, date 1980-01-01
    put(out, crc, 4), put(out, packedSize, 4), put(out, size, 4);
    put(out, std::uint32_t(name.size()), 2), put(out, std::uint32_t(extra.size()), 2);
    return out + name + extra;
}

std::string ZipBuilder::bytes() const
{
    std::string archive, central;
    for (const Member& member : members)
    {
        // The CRC and the unpacked size are always taken over the original data, the packed size
        // over what is stored.
        const std::string packed = member.deflated ? deflateRaw(member.data) : member.data;
        const unsigned method = member.deflated ? kDeflated : kStored;
        const unsigned flags = member.sizesAfterData ? kSizesAfterData : 0;
        const std::uint32_t sum = crc(member.data), packedSize = std::uint32_t(packed.size()),
                            size = std::uint32_t(member.data.size());
        // Where this member's local header starts, recorded in its central record.
        const std::uint32_t offset = std::uint32_t(archive.size());
        if (member.sizesAfterData)
        {
            archive += localHeader(member.name, flags, method, 0, 0, 0) + packed;
            // The descriptor starts with its optional signature, then the CRC and both sizes.
            put(archive, 0x08074b50, 4), put(archive, sum, 4), put(archive, packedSize, 4), put(archive, size, 4);
        }
        else
            archive += localHeader(member.name, flags, method, sum, packedSize, size) + packed;
        // Central record: version made by and version needed (both 20), flags, method, the same
        // time and date, CRC, sizes, name length, then zero extra, comment, disk, internal and
        // external attributes, and the local header offset.
        put(central, 0x02014b50, 4), put(central, 20, 2), put(central, 20, 2), put(central, flags, 2);
        put(central, method, 2), put(central, 0, 2), put(central, 0x21, 2);
        put(central, sum, 4), put(central, packedSize, 4), put(central, size, 4);
        put(central, std::uint32_t(member.name.size()), 2), put(central, 0, 2), put(central, 0, 2);
        put(central, 0, 2), put(central, 0, 2), put(central, 0, 4), put(central, offset, 4);
        central += member.name;
    }
    std::string end;
    const std::uint32_t count = std::uint32_t(members.size());
    put(end, 0x06054b50, 4), put(end, 0, 2), put(end, 0, 2), put(end, count, 2), put(end, count, 2);
    // The central directory starts right after the last local data, so its offset is
    // archive.size().
    put(end, std::uint32_t(central.size()), 4), put(end, std::uint32_t(archive.size()), 4), put(end, 0, 2);
    return archive + central + end;
}
