#pragma once

#include "network/Refusal.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// The one error for a packet that is not acted on: a read past its end, a text without
// its NUL, a count above what the message can carry (all malformed), or a well-formed
// message the client refuses (a new shell past its list's bound, say). It names the
// message type, the offset of the field at fault, the packet's size and the reason, so
// one catch at the dispatch boundary can log it once per type and reason on the link.
class PacketError : public std::runtime_error
{
public:
    PacketError(const std::string& problem, uint16_t type, size_t offset, size_t size,
                Refusal reason = Refusal::Malformed);

    uint16_t type() const { return packetType; }
    size_t offset() const { return readOffset; }
    size_t size() const { return packetSize; }
    Refusal reason() const { return refusal; }

private:
    uint16_t packetType;
    size_t readOffset;
    size_t packetSize;
    Refusal refusal;
};
