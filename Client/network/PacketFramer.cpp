/*
 * Frames a byte stream in a buffer four packets long. A read fills space() and reports received(),
 * then cut() runs while hasHeader() holds. makeRoom() before the next read keeps a whole packet of
 * free space at the tail.
 */
#include "network/PacketFramer.h"

#include <algorithm>
#include <cstring>

PacketFramer::PacketFramer() : receiveBuffer(new uint8_t[kReceiveBufferSize]) {}

void PacketFramer::reset()
{
    receiveStart = 0;
    receiveEnd = 0;
}

boost::asio::mutable_buffer PacketFramer::space()
{
    return boost::asio::buffer(receiveBuffer.get() + receiveEnd, kReceiveBufferSize - receiveEnd);
}

void PacketFramer::received(size_t bytes)
{
    receiveEnd += bytes;
}

PacketFramer::Cut PacketFramer::cut()
{
    const uint8_t* start = receiveBuffer.get() + receiveStart;
    Cut result{Cut::kIncomplete, PacketHeader{}, nullptr};
    // memcpy rather than a cast, because receiveStart can sit at any byte; the caller must have
    // checked hasHeader first.
    std::memcpy(&result.header, start, sizeof(result.header));
    if (result.header.size > kMaxPacketSize)
    {
        result.outcome = Cut::kTooLong;
        return result;
    }
    // A size of 4 or less is a packet without a body, its size field as received.
    const size_t length = std::max<size_t>(result.header.size, kPacketHeaderSize);
    if (receiveEnd - receiveStart < length)
        return result;
    result.packet = Packet::received(start, length);
    receiveStart += length;
    result.outcome = Cut::kPacket;
    return result;
}

void PacketFramer::makeRoom()
{
    if (receiveStart == receiveEnd)
        receiveStart = receiveEnd = 0;
    else if (kReceiveBufferSize - receiveEnd < kMaxPacketSize)
    {
        std::memmove(receiveBuffer.get(), receiveBuffer.get() + receiveStart, receiveEnd - receiveStart);
        receiveEnd -= receiveStart;
        receiveStart = 0;
    }
}
