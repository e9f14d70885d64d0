#pragma once

#include "network/Packet.h"
#include "network/PacketError.h"

#include <vector3d.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Reads one packet's fields in order, every read checked against the packet's own size
// (its size field, never more than the 2048-byte record). Any read that would leave the
// packet throws PacketError, so handlers never do pointer arithmetic on wire data.
// Reading starts after the 4-byte header.
class PacketReader
{
public:
    explicit PacketReader(const Packet& packet);
    // A view over raw bytes (header included) of the given message type.
    PacketReader(const uint8_t* bytes, size_t size, uint16_t type);

    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    float readF32();
    bool readFlag() { return readU8() != 0; }
    // Three f32: x, y, z (a position or a rotation in degrees).
    irr::core::vector3df readVector();
    // The same, refusing NaN and infinity: what goes into a scene node or a physics body
    // must be a number, or one message would leave a tank nowhere for good.
    float readFiniteF32();
    irr::core::vector3df readFiniteVector();
    // A fixed text field of fieldSize bytes: the text up to its first NUL. A server that
    // fills the field to its end without a NUL gets its text cut at the field's end; no
    // byte beyond the field is read either way. Always consumes the whole field.
    std::string readText(size_t fieldSize);
    // Copies count bytes into dest; refuses a count larger than destSize.
    void readBytes(void* dest, size_t destSize, size_t count);
    void skip(size_t count);

    size_t offset() const { return position; }
    size_t size() const { return end; }
    size_t remaining() const { return end - position; }
    bool hasRemaining() const { return position < end; }
    uint16_t type() const { return packetType; }

private:
    // Throws unless count more bytes lie inside the packet; returns where they start.
    const uint8_t* take(size_t count, const char* what);

    const uint8_t* data;
    size_t end;
    size_t position;
    uint16_t packetType;
};
