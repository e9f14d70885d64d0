// The stream reader: what a line of a hand-written stream becomes on the wire, and the
// clear refusal of a line it cannot read.
#include "support/ServerStream.h"

#include "network/PacketTypes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Copies a parsed message's bytes into the wire struct so its fields can be checked by name. A
// size mismatch is recorded as a failure, but the test carries on.
template <typename Message>
Message as(const StreamMessage& message)
{
    // Value-initialised, so if fewer bytes than the struct arrived, the rest reads as zero rather
    // than as whatever was on the stack.
    Message decoded{};
    EXPECT_EQ(message.bytes.size(), sizeof(Message));
    // The copy is capped at the smaller of the two sizes, so a message of the wrong length never
    // reads past its bytes.
    std::memcpy(&decoded, message.bytes.data(), std::min(sizeof(Message), message.bytes.size()));
    return decoded;
}

ServerStream parse(const std::string& text)
{
    // Every test reads against the generated catalogue under the name test.stream, which is why
    // the refusals below begin with test.stream and a line number.
    return ServerStream::parse(text, MessageCatalogue::generated(), "test.stream");
}
} // namespace

TEST(ServerStreamTest, NamedFieldsLandWhereTheClientReadsThemAndTheRestIsZero)
{
    // Message names are written both with and without the PACKET_ prefix here, and both forms are
    // read.
    const ServerStream stream = parse("# a comment line\n"
                                      "\n"
                                      "1200 PACKET_DAMAGE victim_id=8 attacker_id=7 position=1.5,-2,3 damage=100 "
                                      "remove_source=1 weapon=2 source_kind=1  # the kill shot\n"
                                      "1500 CHAT player_id=7 text=\"gg all\"\n"
                                      "1500 9999 0a0B\n");
    // The comment line and the blank line yield no message, and the trailing # text on the damage
    // line is dropped, which leaves three messages.
    ASSERT_EQ(stream.messages().size(), 3u);

    const StreamMessage& hit = stream.messages()[0];
    EXPECT_EQ(hit.atMs, 1200u);
    EXPECT_EQ(hit.line, 3);
    const DamageMessage damage = as<DamageMessage>(hit);
    // The header's size and type are filled in by the reader from the message name, not from
    // anything on the line.
    EXPECT_EQ(damage.header.size, sizeof(DamageMessage));
    EXPECT_EQ(damage.header.type, PACKET_DAMAGE);
    EXPECT_EQ(damage.victimId, 8u);
    EXPECT_EQ(damage.attackerId, 7u);
    EXPECT_EQ(damage.sourceId, 0u) << "not named: zero";
    // A vector field is written x,y,z with no spaces, so 1.5,-2,3 lands in the three components in
    // order.
    EXPECT_EQ(damage.position.x, 1.5f);
    EXPECT_EQ(damage.position.y, -2.f);
    EXPECT_EQ(damage.position.z, 3.f);
    EXPECT_EQ(damage.damage, 100u);
    EXPECT_EQ(damage.removeSource, 1u);
    EXPECT_EQ(damage.weaponIndex, 2u);
    EXPECT_EQ(damage.sourceKind, 1u);

    const ChatMessage chat = as<ChatMessage>(stream.messages()[1]);
    EXPECT_EQ(chat.header.type, PACKET_CHAT);
    // A quoted text keeps its inner space and is stored without its quotes.
    EXPECT_STREQ(chat.text, "gg all");

    const StreamMessage& raw = stream.messages()[2];
    // A bare number with hex text becomes a raw message. The first two bytes hold the total length
    // 6, the next two hold 9999 (0x270F, low byte first), then come the given bytes 0a and 0b,
    // read in either letter case.
    EXPECT_EQ(raw.bytes, (std::vector<uint8_t>{6, 0, 0x0f, 0x27, 0x0a, 0x0b}));
    EXPECT_EQ(raw.type(), 9999u);
}

TEST(ServerStreamTest, AMalformedLineIsRefusedWithItsPlaceAndReason)
{
    // Each case pairs a line with a fragment its error must contain: an unknown name, an unknown
    // or bare field, a repeat, a negative or over-large integer, a short vector, a non-number, an
    // unclosed or over-long text, bad hex, a bad time, a missing message and a time that goes
    // back.
    const struct
    {
        std::string text;
        const char* says;
    } cases[] = {
        {"100 NO_SUCH_MESSAGE", "test.stream:1: no message is called NO_SUCH_MESSAGE"},
        {"100 SCORE killer=7", "test.stream:1: PACKET_SCORE has no field 'killer'"},
        {"100 SCORE killer_id", "PACKET_SCORE has no field 'killer_id' (fields are name=value)"},
        {"100 SCORE killer_id=7 killer_id=8", "killer_id is given twice"},
        {"100 SCORE killer_id=-1", "PACKET_SCORE.killer_id: '-1' is not a whole number"},
        {"100 PLAYER_SWITCH_TEAM requested=256", "'256' is not a whole number up to 255"},
        {"100 TANK_RESPAWN position=1,2", "PACKET_TANK_RESPAWN.position: '1,2' is not a vector x,y,z"},
        {"100 TANK_MOVE left=fast", "PACKET_TANK_MOVE.left: 'fast' is not a number"},
        {"100 CHAT text=\"no end", "test.stream:1: a text's closing quote is missing"},
        {"100 PLAYER_LEAVE reason=\"" + std::string(60, 'x') + "\"", "the text is longer than 59"},
        {"100 9999 abc", "'abc' is not hex bytes"},
        {"soon SCORE", "test.stream:1: 'soon' is not a whole number"},
        {"100", "a line is a time in ms and a message"},
        {"200 SCORE\n100 SCORE", "test.stream:2: the time goes back from 200"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        try
        {
            parse(c.text);
            ADD_FAILURE() << "read without complaint";
        }
        catch (const StreamError& error)
        {
            // Matched as a substring, so a case may check only the reason and leave out the file
            // and line prefix.
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

// Lines as the peer server writes them with --stream (tools/peer_server): every single
// float in nine digits, so it reads back exactly.
TEST(ServerStreamTest, LinesAsThePeerRecordsThemReadBack)
{
    // Nine significant digits let a float round-trip. 0.100000001 is how the float nearest 0.1
    // prints, so it reads back equal to 0.1f.
    const ServerStream stream =
        parse("0 MAP_STATUS server_name=\"Dune Arena\" map_name=dunes map_path=./media/maps/dunes.zip "
              "map_md5=0123456789abcdef0123456789abcdef max_players=16 time_limit=600 respawn_delay=5 game_mode=1\n"
              "1250 TANK_STATE player_id=8 ping=50 hit_points=100 position=236.25,11.5,92 left=0.100000001 "
              "rotation=0,90,0\n");
    ASSERT_EQ(stream.messages().size(), 2u);
    const MapStatusMessage map = as<MapStatusMessage>(stream.messages()[0]);
    EXPECT_STREQ(map.serverName, "Dune Arena");
    EXPECT_STREQ(map.mapPath, "./media/maps/dunes.zip");
    EXPECT_STREQ(map.mapDigest, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(map.timeLimit, 600u);
    EXPECT_EQ(map.gameMode, 1u);
    const TankStateMessage state = as<TankStateMessage>(stream.messages()[1]);
    EXPECT_EQ(stream.messages()[1].atMs, 1250u);
    EXPECT_EQ(state.armorHitPoints, 100u);
    EXPECT_EQ(state.position.x, 236.25f);
    EXPECT_EQ(state.leftDrive, 0.1f);
    EXPECT_EQ(state.platformRotation.y, 90.f);
}
