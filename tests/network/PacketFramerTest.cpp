#include "network/PacketFramer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A packet on the wire: its size field, a type, then the body bytes it announces (none for
// a size field of 4 or less), each body byte numbered so that a shifted copy shows.
std::vector<uint8_t> wirePacket(uint16_t size, uint16_t type)
{
    const size_t length = std::max<size_t>(size, kPacketHeaderSize);
    std::vector<uint8_t> bytes(length);
    std::memcpy(bytes.data(), &size, sizeof(size));
    std::memcpy(bytes.data() + 2, &type, sizeof(type));
    for (size_t i = kPacketHeaderSize; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + type);
    return bytes;
}

// Feeds the stream in reads of at most `chunk` bytes, as the link does, and cuts every
// whole packet after each read.
std::vector<std::unique_ptr<Packet>> frameInChunks(const std::vector<uint8_t>& stream, size_t chunk)
{
    PacketFramer framer;
    std::vector<std::unique_ptr<Packet>> packets;
    size_t fed = 0;
    while (fed < stream.size())
    {
        boost::asio::mutable_buffer space = framer.space();
        const size_t bytes = std::min({chunk, space.size(), stream.size() - fed});
        std::memcpy(space.data(), stream.data() + fed, bytes);
        fed += bytes;
        framer.received(bytes);
        while (framer.hasHeader())
        {
            PacketFramer::Cut cut = framer.cut();
            EXPECT_NE(cut.outcome, PacketFramer::Cut::kTooLong);
            if (cut.outcome != PacketFramer::Cut::kPacket)
                break;
            packets.push_back(std::move(cut.packet));
        }
        framer.makeRoom();
    }
    EXPECT_FALSE(framer.hasPartial());
    return packets;
}
} // namespace

// However the stream is cut into reads (a byte at a time, through the middle of headers,
// across the buffer's end where the rest is moved to its front), every packet comes out
// whole, in order, in a record of its own length.
TEST(PacketFramer, EveryPacketComesOutWholeAndInOrderWhateverTheReads)
{
    const uint16_t sizes[] = {0, 3, 4, 5, 2048, 17, 2047, 4, 1000, 2048, 2048, 9, 1500, 2048, 6};
    std::vector<std::vector<uint8_t>> sent;
    std::vector<uint8_t> stream;
    for (int round = 0; round < 3; ++round)
    {
        for (uint16_t size : sizes)
        {
            sent.push_back(wirePacket(size, static_cast<uint16_t>(sent.size())));
            stream.insert(stream.end(), sent.back().begin(), sent.back().end());
        }
    }

    for (size_t chunk : {size_t{1}, size_t{3}, size_t{4}, size_t{7}, size_t{2049}, size_t{5000}, stream.size()})
    {
        SCOPED_TRACE("reads of at most " + std::to_string(chunk) + " bytes");
        const std::vector<std::unique_ptr<Packet>> packets = frameInChunks(stream, chunk);
        ASSERT_EQ(packets.size(), sent.size());
        for (size_t i = 0; i < sent.size(); ++i)
        {
            const uint8_t* record = reinterpret_cast<const uint8_t*>(packets[i].get());
            // The record holds exactly these bytes: the sanitizer flags a read past them.
            ASSERT_TRUE(std::equal(sent[i].begin(), sent[i].end(), record)) << "packet " << i;
        }
    }
}

// A header announcing more than 2048 bytes is refused as soon as the header is there, with
// the header as received; the packets before it were cut as usual.
TEST(PacketFramer, AHeaderOver2048IsRefusedAtOnce)
{
    PacketFramer framer;
    std::vector<uint8_t> stream = wirePacket(10, 1);
    const std::vector<uint8_t> tooLong = wirePacket(2049, 2);
    stream.insert(stream.end(), tooLong.begin(), tooLong.begin() + kPacketHeaderSize);
    std::memcpy(framer.space().data(), stream.data(), stream.size());
    framer.received(stream.size());

    PacketFramer::Cut first = framer.cut();
    ASSERT_EQ(first.outcome, PacketFramer::Cut::kPacket);
    EXPECT_EQ(first.packet->type, 1);
    ASSERT_TRUE(framer.hasHeader());
    const PacketFramer::Cut refused = framer.cut();
    EXPECT_EQ(refused.outcome, PacketFramer::Cut::kTooLong);
    EXPECT_EQ(refused.header.size, 2049);
    EXPECT_EQ(refused.header.type, 2);
    EXPECT_EQ(refused.packet, nullptr);
}
