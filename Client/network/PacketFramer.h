#pragma once

#include "network/Packet.h"

#include <boost/asio/buffer.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

// The bytes read from one link's stream and not yet framed, cut into packets: a header
// (u16 size, u16 type) and the body, at most 2048 bytes in all. Reading in chunks frames
// several packets per system call; each still gets its own record, of its own length. Only the socket's
// thread touches it once reading has started.
class PacketFramer
{
public:
    struct Cut
    {
        enum Outcome
        {
            kPacket, // a whole packet, cut out
            kIncomplete, // part of the packet is still to come
            kTooLong // the header announces more than 2048 bytes: the stream cannot be framed
        };
        Outcome outcome;
        PacketHeader header; // as received
        std::unique_ptr<Packet> packet; // kPacket only
    };

    PacketFramer();

    // Forgets every byte: reading starts anew.
    void reset();
    // Where the next read puts its bytes.
    boost::asio::mutable_buffer space();
    void received(size_t bytes);
    bool hasHeader() const { return receiveEnd - receiveStart >= kPacketHeaderSize; }
    // Bytes of a packet whose rest has not arrived.
    bool hasPartial() const { return receiveEnd > receiveStart; }
    // The packet at the front; needs hasHeader.
    Cut cut();
    // Keeps room for a whole packet behind the unframed rest.
    void makeRoom();

private:
    static constexpr size_t kReceiveBufferSize = 4 * kMaxPacketSize;
    std::unique_ptr<uint8_t[]> receiveBuffer;
    // The bytes read but not yet framed: [receiveStart, receiveEnd).
    size_t receiveStart = 0;
    size_t receiveEnd = 0;
};
