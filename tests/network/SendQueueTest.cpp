#include "network/SendQueue.h"

#include "network/PacketBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
std::vector<uint8_t> bytesOf(const void* data, size_t size)
{
    const uint8_t* start = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(start, start + size);
}

std::vector<uint8_t> frontBytes(SendQueue& queue)
{
    return bytesOf(queue.front().data(), queue.frontLength());
}

// A header announcing `size` bytes, followed by `extra` bytes of 0x5a.
std::vector<uint8_t> packetBytes(uint16_t size, size_t extra)
{
    std::vector<uint8_t> bytes(kPacketHeaderSize + extra, 0x5a);
    const uint16_t type = PACKET_PING;
    std::memcpy(bytes.data(), &size, sizeof(size));
    std::memcpy(bytes.data() + 2, &type, sizeof(type));
    return bytes;
}
} // namespace

// Every slot of the ring held a LOGIN before: a record that is refused, or that is shorter
// than a slot, must never bring any of those bytes back.
TEST(SendQueue, ARecordIsExactlyTheBytesItWasGivenWhateverTheSlotHeldBefore)
{
    SendQueue queue;
    const LoginMessage login = buildLogin("tanker", "5f4dcc3b5aa765d61d8327deb882cf99");
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(queue.push(&login, sizeof(login)));
    while (!queue.empty())
        queue.pop();

    struct Case
    {
        const char* name;
        uint16_t sizeField;
        size_t given; // bytes handed over, header included
        size_t queuedLength; // 0: refused
    };
    const Case cases[] = {
        {"size field 0, four bytes given", 0, 4, 0},
        {"size field 1, four bytes given", 1, 4, 0},
        {"size field 3, four bytes given", 3, 4, 0},
        {"a bare header", 4, 4, 4},
        {"a ping of 16", 16, 16, 16},
        {"more given than announced", 8, 64, 8},
        {"more announced than given", 64, 8, 0},
        {"above 2048: the first 2048 bytes", 3000, 2048, 2048},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> packet = packetBytes(c.sizeField, c.given - kPacketHeaderSize);
        const bool queued = queue.push(packet.data(), packet.size());
        EXPECT_EQ(queued, c.queuedLength != 0) << c.name;
        if (!queued)
        {
            EXPECT_TRUE(queue.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(queue.size(), 1u) << c.name;
        EXPECT_EQ(frontBytes(queue), bytesOf(packet.data(), c.queuedLength)) << c.name;
        queue.pop();
    }
    EXPECT_FALSE(queue.push(nullptr, 0));
    EXPECT_FALSE(queue.push(&login, 3)) << "fewer bytes than a header";
    EXPECT_TRUE(queue.empty());
}

TEST(SendQueue, KeepsOrderAndLengthsAcrossGrowthAndReuse)
{
    SendQueue queue;
    std::vector<std::vector<uint8_t>> sent;
    // Interleaved pushes and pops wrap the ring and make it grow with records queued.
    size_t popped = 0;
    for (uint16_t i = 0; i < 40; ++i)
    {
        sent.push_back(packetBytes(static_cast<uint16_t>(kPacketHeaderSize + i), i));
        sent.back()[kPacketHeaderSize - 1] = static_cast<uint8_t>(i); // tell them apart
        ASSERT_TRUE(queue.push(sent.back().data(), sent.back().size()));
        if (i % 3 == 2)
        {
            ASSERT_EQ(frontBytes(queue), sent[popped]);
            queue.pop();
            ++popped;
        }
    }
    ASSERT_EQ(queue.size(), sent.size() - popped);
    for (size_t index = 0; index < queue.size(); ++index)
        EXPECT_EQ(bytesOf(queue.at(index).data(), queue.lengthAt(index)), sent[popped + index]) << index;
}
