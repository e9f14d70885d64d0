/*
 * Reads a packet's fields in order through take(), the one place that checks bounds and moves the
 * position. Every typed read copies its bytes with memcpy, so unaligned fields are read without a
 * cast.
 */
#include "network/PacketReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

PacketReader::PacketReader(const Packet& packet)
    : PacketReader(reinterpret_cast<const uint8_t*>(&packet), std::min<size_t>(packet.size, kMaxPacketSize),
                   packet.type)
{
}

PacketReader::PacketReader(const uint8_t* bytes, size_t size, uint16_t type)
    : data(bytes), end(size), position(std::min(size, kPacketHeaderSize)), packetType(type)
{
}

const uint8_t* PacketReader::take(size_t count, const char* what)
{
    // Compared as a remainder so that a huge count cannot overflow position + count.
    if (count > end - position)
        throw PacketError(std::string("Reading outside packet (") + what + ")", packetType, position, end);
    const uint8_t* start = data + position;
    position += count;
    return start;
}

uint8_t PacketReader::readU8()
{
    return *take(1, "u8");
}

uint16_t PacketReader::readU16()
{
    uint16_t value;
    std::memcpy(&value, take(sizeof(value), "u16"), sizeof(value));
    return value;
}

uint32_t PacketReader::readU32()
{
    uint32_t value;
    std::memcpy(&value, take(sizeof(value), "u32"), sizeof(value));
    return value;
}

float PacketReader::readF32()
{
    float value;
    std::memcpy(&value, take(sizeof(value), "f32"), sizeof(value));
    return value;
}

irr::core::vector3df PacketReader::readVector()
{
    float x = readF32();
    float y = readF32();
    float z = readF32();
    return irr::core::vector3df(x, y, z);
}

float PacketReader::readFiniteF32()
{
    // Taken before the read so that the error names where the number starts, not where it ends.
    const size_t valueOffset = position;
    const float value = readF32();
    if (!std::isfinite(value))
        throw PacketError("Not a finite number", packetType, valueOffset, end);
    return value;
}

irr::core::vector3df PacketReader::readFiniteVector()
{
    float x = readFiniteF32();
    float y = readFiniteF32();
    float z = readFiniteF32();
    return irr::core::vector3df(x, y, z);
}

std::string PacketReader::readText(size_t fieldSize)
{
    const char* field = reinterpret_cast<const char*>(take(fieldSize, "text"));
    const void* terminator = std::memchr(field, 0, fieldSize);
    const size_t length = terminator ? static_cast<size_t>(static_cast<const char*>(terminator) - field) : fieldSize;
    return std::string(field, length);
}

void PacketReader::readBytes(void* dest, size_t destSize, size_t count)
{
    // Checked before take, so a refused count consumes no bytes.
    if (count > destSize)
        throw PacketError("Byte count larger than its destination", packetType, position, end);
    const uint8_t* source = take(count, "bytes");
    if (count > 0)
        std::memcpy(dest, source, count);
}

void PacketReader::skip(size_t count)
{
    take(count, "skip");
}
