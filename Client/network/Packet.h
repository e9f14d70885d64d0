#pragma once

#include <cstddef>
#include <cstdint>

// Every number on the wire is little-endian and is used as it is in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire format is little-endian");

constexpr size_t kPacketHeaderSize = 4;
constexpr size_t kMaxPacketSize = 2048;
constexpr size_t kMaxPacketBodySize = kMaxPacketSize - kPacketHeaderSize;

// Framing of every message in both directions: u16 size of the whole packet (header
// included), u16 type, then size - 4 bytes of body. A packet is never larger than 2048.
struct PacketHeader
{
    uint16_t size;
    uint16_t type;
};
static_assert(sizeof(PacketHeader) == kPacketHeaderSize, "packet header is 4 bytes");

// One received (or echoed) packet as a fixed 2048-byte record. A link allocates one per
// received packet, zero-filled past the bytes that arrived, and hands it to its owner.
struct Packet
{
    uint16_t size;
    uint16_t type;
    uint8_t body[kMaxPacketBodySize];
};
static_assert(sizeof(Packet) == kMaxPacketSize, "a packet record is 2048 bytes");
static_assert(offsetof(Packet, body) == kPacketHeaderSize, "the body follows the header");
