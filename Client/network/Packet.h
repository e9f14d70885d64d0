#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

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

// One packet as a record: the header, then the body. A record made with new holds all
// 2048 bytes; a received one (received()) holds only the bytes that arrived (at least the
// header), so that a peer's small packets cost their own size and not 2048 bytes each.
// Nothing reads a record past its size field: every body read goes through PacketReader.
struct Packet
{
    uint16_t size;
    uint16_t type;
    uint8_t body[kMaxPacketBodySize];

    // A record of exactly these bytes, which start with a header; length is at least the
    // header and at most 2048.
    static std::unique_ptr<Packet> received(const uint8_t* bytes, size_t length);

    // Both kinds of record are freed alike, whatever their length.
    static void* operator new(size_t bytes) { return ::operator new(bytes); }
    static void operator delete(void* record) { ::operator delete(record); }
};
static_assert(sizeof(Packet) == kMaxPacketSize, "a full packet record is 2048 bytes");
static_assert(offsetof(Packet, body) == kPacketHeaderSize, "the body follows the header");

inline std::unique_ptr<Packet> Packet::received(const uint8_t* bytes, size_t length)
{
    void* record = ::operator new(length);
    std::memcpy(record, bytes, length);
    return std::unique_ptr<Packet>(static_cast<Packet*>(record));
}
