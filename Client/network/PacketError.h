#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// The one error for a malformed packet: a read past its end, a text without its NUL,
// a count above what the message can carry. It names the message type, the offset of
// the failed read and the packet's size, so one catch at the dispatch boundary can log it.
class PacketError : public std::runtime_error
{
public:
    PacketError(const std::string& problem, uint16_t type, size_t offset, size_t size);

    uint16_t type() const { return packetType; }
    size_t offset() const { return readOffset; }
    size_t size() const { return packetSize; }

private:
    uint16_t packetType;
    size_t readOffset;
    size_t packetSize;
};
