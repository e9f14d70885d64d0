/*
 * Builds what() from the problem plus type, offset and size; those values and the refusal reason
 * also stay readable as fields.
 */
#include "network/PacketError.h"

PacketError::PacketError(const std::string& problem, uint16_t type, size_t offset, size_t size, Refusal reason)
    : std::runtime_error(problem + ": type=" + std::to_string(type) + " offset=" + std::to_string(offset) +
                         " size=" + std::to_string(size)),
      packetType(type), readOffset(offset), packetSize(size), refusal(reason)
{
}
