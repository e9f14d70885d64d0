/*
 * Builds records by copying message structs into a Packet and reads them back with PacketReader.
 * The reader starts right after the 4-byte header and moves forward by each field it reads or
 * skips. It ends where the size field says, and never past the 2048-byte record. A read or skip
 * past that end throws PacketError, which carries the type, the size and an offset. Text reads
 * always take up their whole field. Finite reads refuse NaN and infinities at the offset of the
 * bad value.
 */
#include "network/PacketReader.h"
#include "network/PacketTypes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
// The caller keeps size within the record; the bytes of the record past size are never written
// here.
std::unique_ptr<Packet> packetOf(const void* message, size_t size)
{
    auto packet = std::make_unique<Packet>();
    std::memcpy(packet.get(), message, size);
    return packet;
}
} // namespace

TEST(PacketReader, ReadsTheFieldsOfAMessageInOrder)
{
    // The braces zero the struct, so unused text bytes are NUL.
    ServerInfoMessage info{};
    info.header = {sizeof(info), PACKET_SERVER_INFO};
    std::strcpy(info.serverName, "Server One");
    info.players = 3;
    info.maxPlayers = 16;
    std::strcpy(info.mapName, "desert");
    info.gameMode = 1;
    info.port = 4000;
    std::strcpy(info.host, "10.0.0.5");
    auto packet = packetOf(&info, sizeof(info));

    PacketReader reader(*packet);
    EXPECT_EQ(reader.type(), PACKET_SERVER_INFO);
    EXPECT_EQ(reader.readText(128), "Server One");
    EXPECT_EQ(reader.readU32(), 3u);
    EXPECT_EQ(reader.readU32(), 16u);
    EXPECT_EQ(reader.readText(64), "desert");
    EXPECT_EQ(reader.readU32(), 1u);
    EXPECT_EQ(reader.readU16(), 4000);
    reader.skip(2);
    // Traced from the header: 4 + 128 + 4 + 4 + 64 + 4 + 2 = 210, and the skip gives 212.
    EXPECT_EQ(reader.offset(), 212u) << "the host follows two padding bytes";
    EXPECT_EQ(reader.readText(64), "10.0.0.5");
    // 212 + 64 = 276 is where the size field ends, so nothing is left.
    EXPECT_FALSE(reader.hasRemaining());
}

TEST(PacketReader, ReadsVectorsAndFlags)
{
    TankStateMessage state{};
    state.header = {sizeof(state), PACKET_TANK_STATE};
    state.position = {1.5f, -2.0f, 3.25f};
    state.brake = 1;
    auto packet = packetOf(&state, sizeof(state));
    PacketReader reader(*packet);
    // From 4 to 16, where the position starts; the vector brings the reader to 28, and skipping
    // the two drive floats brings it to the brake at 36.
    reader.skip(12);
    irr::core::vector3df position = reader.readVector();
    EXPECT_EQ(position, irr::core::vector3df(1.5f, -2.0f, 3.25f));
    reader.skip(8);
    EXPECT_TRUE(reader.readFlag());
}

TEST(PacketReader, ThrowsOnePacketErrorWithTypeOffsetAndSizeForEveryReadPastTheEnd)
{
    // The record holds 2048 bytes, but the packet is only as long as its size field says.
    auto packet = std::make_unique<Packet>();
    // Only bytes 4 to 9 can be read.
    packet->size = 10;
    packet->type = 77;
    struct Attempt
    {
        const char* name;
        void (*read)(PacketReader&);
    };
    const Attempt attempts[] = {
        {"u32 at +8", [](PacketReader& r) { r.readU32(); }},
        {"vector", [](PacketReader& r) { r.readVector(); }},
        {"text of 8", [](PacketReader& r) { r.readText(8); }},
        {"skip 5", [](PacketReader& r) { r.skip(5); }},
        {"u16 then u16",
         [](PacketReader& r) {
             r.readU16();
             r.readU16();
         }},
    };
    // Each attempt needs more than the two bytes left. The second u16 fails after the first one
    // moves the reader to 10, which is why the offset is checked with GE rather than EQ.
    for (const Attempt& attempt : attempts)
    {
        // A fresh reader for each attempt, so no attempt starts where an earlier one stopped.
        PacketReader reader(*packet);
        reader.skip(4); // now at +8, two bytes left
        try
        {
            attempt.read(reader);
            ADD_FAILURE() << attempt.name << " did not throw";
        }
        catch (const PacketError& error)
        {
            EXPECT_EQ(error.type(), 77) << attempt.name;
            EXPECT_EQ(error.size(), 10u) << attempt.name;
            EXPECT_GE(error.offset(), 8u) << attempt.name;
        }
    }
}

TEST(PacketReader, NeverReadsBeyondTheRecordWhateverTheSizeField)
{
    auto packet = std::make_unique<Packet>();
    packet->size = 65535;
    PacketReader reader(*packet);
    // A size of 65535 is capped at the record's size.
    EXPECT_EQ(reader.size(), kMaxPacketSize);
    // This skip reaches the record's end, so even one more byte throws.
    reader.skip(kMaxPacketBodySize);
    EXPECT_THROW(reader.readU8(), PacketError);

    packet->size = 2; // shorter than its own header: nothing to read
    PacketReader tiny(*packet);
    EXPECT_EQ(tiny.remaining(), 0u);
    EXPECT_THROW(tiny.readU8(), PacketError);
}

TEST(PacketReader, CutsATextFilledToItsEndWithoutANulAtTheFieldsEnd)
{
    // The field is followed by bytes that are not text: none of them may join it.
    ServerInfoMessage info{};
    info.header = {sizeof(info), PACKET_SERVER_INFO};
    std::memset(info.serverName, 'x', sizeof(info.serverName));
    // A text read that ran past the name would pick up these bytes.
    info.players = 0x41414141; // "AAAA" right behind the name
    auto packet = packetOf(&info, sizeof(info));
    PacketReader reader(*packet);
    EXPECT_EQ(reader.readText(sizeof(info.serverName)), std::string(sizeof(info.serverName), 'x'));
    // 4 + 128 = 132, whether or not the field holds a NUL.
    EXPECT_EQ(reader.offset(), 132u) << "a text read consumes its whole field";
    EXPECT_EQ(reader.readU32(), 0x41414141u);

    info.serverName[63] = '\0';
    auto terminated = packetOf(&info, sizeof(info));
    PacketReader fine(*terminated);
    EXPECT_EQ(fine.readText(sizeof(info.serverName)), std::string(63, 'x'));
    EXPECT_EQ(fine.offset(), 132u) << "also when the text ends early";

    // The last field of the packet, filled: cut at the packet's end, nothing read past it.
    std::memset(info.host, 'h', sizeof(info.host));
    auto lastField = packetOf(&info, sizeof(info));
    PacketReader tail(*lastField);
    // The offset is taken from the struct start, but the reader already stands past the header, so
    // the header size is taken off.
    tail.skip(offsetof(ServerInfoMessage, host) - kPacketHeaderSize);
    EXPECT_EQ(tail.readText(sizeof(info.host)), std::string(sizeof(info.host), 'h'));
    EXPECT_FALSE(tail.hasRemaining());
}

TEST(PacketReader, BoundsByteCopiesByTheirDestination)
{
    uint8_t bytes[16] = {};
    bytes[0] = 16;
    PacketReader reader(bytes, sizeof(bytes), 11);
    reader.skip(4);
    uint8_t small[4];
    // Eight bytes are left in the packet, yet the read is refused because the destination holds
    // only 4.
    EXPECT_THROW(reader.readBytes(small, sizeof(small), 8), PacketError) << "the destination holds only 4";
    reader.readBytes(small, sizeof(small), 4);
    // 16 bytes less the 12 consumed gives 4.
    EXPECT_EQ(reader.remaining(), 4u);
}

// What goes into a scene node or a body must be a number: every non-finite value is
// refused with the offset of the value at fault, and finite extremes pass.
TEST(PacketReader, FiniteReadsRefuseNanAndInfinityAtTheOffsetOfTheValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        WireVector position;
        float leftDrive;
        bool accepted;
        size_t faultOffset;
    };
    // Position sits at 8, 12 and 16 and leftDrive at 20, so each bad value has its own offset. The
    // largest negative float, the smallest denormal and negative zero are all accepted.
    const Case cases[] = {
        {{1.f, 2.f, 3.f}, 0.5f, true, 0},
        {{-std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 0.f}, -0.f, true, 0},
        {{nan, 0.f, 0.f}, 0.f, false, 8},
        {{0.f, inf, 0.f}, 0.f, false, 12},
        {{0.f, 0.f, -inf}, 0.f, false, 16},
        {{0.f, 0.f, 0.f}, -nan, false, 20},
    };
    for (const Case& c : cases)
    {
        TankMoveMessage move{};
        move.header = {sizeof(move), PACKET_TANK_MOVE};
        move.position = c.position;
        move.leftDrive = c.leftDrive;
        auto packet = packetOf(&move, sizeof(move));
        PacketReader reader(*packet);
        // Skips the bytes between the header and the position at 8.
        reader.skip(4);
        bool accepted = true;
        // Stays 0 when nothing throws, which is what accepted cases expect.
        size_t faultOffset = 0;
        try
        {
            reader.readFiniteVector();
            reader.readFiniteF32();
        }
        catch (const PacketError& error)
        {
            accepted = false;
            faultOffset = error.offset();
            EXPECT_EQ(error.type(), PACKET_TANK_MOVE);
        }
        EXPECT_EQ(accepted, c.accepted) << "fault expected at " << c.faultOffset;
        EXPECT_EQ(faultOffset, c.faultOffset);
    }
}
