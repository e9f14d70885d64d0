/*
 * Checks the message catalogue and the builders that fill message structs. A table gives each
 * type's size in both directions, and packetSize and packetName are checked against it and against
 * neighbouring unknown types. Each builder's struct is copied byte for byte and compared with a
 * vector that expected() fills in with zeros and a header, then patched by the put helpers at
 * fixed offsets, so any field at the wrong offset or any non-zero padding fails. The last test
 * checks that texts too long for their field are cut and always keep a NUL inside the field.
 */
#include "network/PacketBuilders.h"
#include "network/PacketTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// One catalogue row: a type and its size when the server sends it and when the client sends it.
struct SizeRow
{
    uint16_t type;
    uint16_t fromServer;
    uint16_t fromClient;
};

// The message catalogue's sizes, both directions (0: never sent that way).
const SizeRow kSizes[] = {
    {1, 4, 0},      {2, 68, 0},   {4, 0, 304},     {5, 0, 114},     {6, 68, 0},    {7, 68, 0},     {8, 4, 0},
    {9, 40, 0},     {10, 40, 40}, {11, 48, 0},     {16, 68, 0},     {17, 12, 12},  {18, 0, 8},     {20, 44, 44},
    {21, 8, 8},     {22, 20, 0},  {51, 28, 28},    {52, 32, 32},    {71, 0, 44},   {72, 60, 0},    {73, 20, 0},
    {74, 8, 8},     {75, 8, 8},   {76, 8, 8},      {77, 0, 20},     {78, 24, 0},   {79, 20, 0},    {80, 44, 0},
    {81, 36, 0},    {82, 20, 20}, {83, 8, 0},      {100, 76, 76},   {101, 20, 0},  {102, 264, 0},  {103, 4, 0},
    {105, 388, 0},  {106, 28, 0}, {501, 264, 264}, {502, 264, 264}, {503, 264, 0}, {1001, 16, 16}, {5000, 276, 0},
    {5001, 216, 0}, {5002, 4, 0},
};

// Copies the whole struct, padding included, so the builder must leave every byte it does not set
// at zero.
std::vector<uint8_t> bytesOf(const void* message, size_t size)
{
    const uint8_t* start = static_cast<const uint8_t*>(message);
    return std::vector<uint8_t>(start, start + size);
}

// memcpy writes in native byte order, the same way the struct holds the field in memory.
void putU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(&bytes[offset], &value, sizeof(value));
}

void putF32(std::vector<uint8_t>& bytes, size_t offset, float value)
{
    std::memcpy(&bytes[offset], &value, sizeof(value));
}

// The three floats go to offset, offset + 4 and offset + 8; a vector put at 8 fills bytes 8 to 19.
void putVector(std::vector<uint8_t>& bytes, size_t offset, float x, float y, float z)
{
    putF32(bytes, offset, x);
    putF32(bytes, offset + 4, y);
    putF32(bytes, offset + 8, z);
}

// Copies no terminator; the NUL comes from the zeros that expected() leaves. The caller keeps
// offset plus text length inside the vector.
void putText(std::vector<uint8_t>& bytes, size_t offset, const std::string& text)
{
    std::memcpy(&bytes[offset], text.data(), text.size());
}

// A message of the given size and type, all zero past the header.
std::vector<uint8_t> expected(uint16_t size, uint16_t type)
{
    // The size field goes at 0 and the type at 2, both as two bytes. expected(40, 10) is 40 bytes
    // with that header and zeros from byte 4 on.
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(&bytes[0], &size, 2);
    std::memcpy(&bytes[2], &type, 2);
    return bytes;
}
} // namespace

// Each row is checked in both directions. The unknown types sit next to known ones (3 between 2
// and 4, 104 between 103 and 105) or at the ends of the range, so an off-by-one in the lookup
// shows up.
TEST(PacketCatalogue, KnowsTheOneSizeOfEveryTypeInEachDirection)
{
    for (const SizeRow& row : kSizes)
    {
        EXPECT_EQ(packetSize(row.type, PacketDirection::FromServer), row.fromServer) << "type " << row.type;
        EXPECT_EQ(packetSize(row.type, PacketDirection::FromClient), row.fromClient) << "type " << row.type;
        EXPECT_STRNE(packetName(row.type), "UNKNOWN") << "type " << row.type;
    }
    for (uint16_t unknown : {0, 3, 12, 19, 50, 84, 104, 107, 500, 504, 1000, 1002, 4999, 5003, 65535})
    {
        // For unknown types only the server direction is checked.
        EXPECT_EQ(packetSize(unknown, PacketDirection::FromServer), 0) << "type " << unknown;
        EXPECT_STREQ(packetName(unknown), "UNKNOWN") << "type " << unknown;
    }
    EXPECT_STREQ(packetName(PACKET_SET_TANK), "PACKET_SET_TANK");
}

TEST(PacketBuilders, LayOutEveryFieldAtItsOffsetAndSendTheRelayedFieldsAsZero)
{
    using irr::core::vector3df;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> built;
        std::vector<uint8_t> wanted;
    };
    std::vector<Case> cases;

    // Player join: id at +4 and name at +8 in a 40-byte type-10 message.
    auto join = buildPlayerJoin(7, "Alice");
    auto wantJoin = expected(40, 10);
    putU32(wantJoin, 4, 7);
    putText(wantJoin, 8, "Alice");
    cases.push_back({"player join", bytesOf(&join, sizeof(join)), wantJoin});

    // The parts are numbered 1 to 7 in field order, so the loop below can put i + 1 at 8 + 4i:
    // armor 1 at 8, up to camouflage 7 at 32.
    TankPartIndices parts;
    parts.armor = 1, parts.platform = 2, parts.turret = 3, parts.primaryWeapon = 4;
    parts.secondaryWeapon = 5, parts.kit = 6, parts.camouflage = 7;
    auto setTank = buildSetTank(parts);
    auto wantSetTank = expected(44, 20);
    for (uint32_t i = 0; i < 7; ++i)
        putU32(wantSetTank, 8 + 4 * i, i + 1); // armor first, at +8; +4, +36, +40 stay 0
    cases.push_back({"set tank", bytesOf(&setTank, sizeof(setTank)), wantSetTank});

    // Position at 8 and the two floats at 20 and 24; bytes 4 to 7 stay zero.
    auto move = buildTankMove(vector3df(1, 2, 3), 0.5f, -0.5f);
    auto wantMove = expected(28, 51);
    putVector(wantMove, 8, 1, 2, 3);
    putF32(wantMove, 20, 0.5f);
    putF32(wantMove, 24, -0.5f);
    cases.push_back({"tank move", bytesOf(&move, sizeof(move)), wantMove});

    auto aim = buildTankAim(vector3df(0, 90, 0), vector3df(-10, 0, 0));
    auto wantAim = expected(32, 52);
    putVector(wantAim, 8, 0, 90, 0);
    putVector(wantAim, 20, -10, 0, 0);
    cases.push_back({"tank aim", bytesOf(&aim, sizeof(aim)), wantAim});

    TankStateReport report;
    report.position = vector3df(10, 20, 30);
    report.leftDrive = 1.0f;
    report.rightDrive = -1.0f;
    report.brake = true;
    report.platformRotation = vector3df(1, 2, 3);
    report.turretRotation = vector3df(4, 5, 6);
    report.barrelRotation = vector3df(7, 8, 9);
    auto state = buildTankState(report);
    // Bytes 4 to 15 stay zero. Brake is a single byte 1 at 36, with 37 to 39 zero before the
    // platform rotation at 40.
    auto wantState = expected(76, 100);
    putVector(wantState, 16, 10, 20, 30);
    putF32(wantState, 28, 1.0f);
    putF32(wantState, 32, -1.0f);
    wantState[36] = 1;
    putVector(wantState, 40, 1, 2, 3);
    putVector(wantState, 52, 4, 5, 6);
    putVector(wantState, 64, 7, 8, 9);
    cases.push_back({"tank state", bytesOf(&state, sizeof(state)), wantState});

    // Id at 4, then three vectors at 8, 20 and 32, which fills the message to its 44 bytes.
    auto shoot = buildShootPrimary(9, vector3df(1, 1, 1), vector3df(0, 0, 1), vector3df(0, 45, 0));
    auto wantShoot = expected(44, 71);
    putU32(wantShoot, 4, 9);
    putVector(wantShoot, 8, 1, 1, 1);
    putVector(wantShoot, 20, 0, 0, 1);
    putVector(wantShoot, 32, 0, 45, 0);
    cases.push_back({"shoot primary", bytesOf(&shoot, sizeof(shoot)), wantShoot});

    auto mine = buildDeployLandMine(9, vector3df(5, 0, 5));
    auto wantMine = expected(20, 77);
    putU32(wantMine, 4, 9);
    putVector(wantMine, 8, 5, 0, 5);
    cases.push_back({"deploy land mine", bytesOf(&mine, sizeof(mine)), wantMine});

    // Here the id sits at 8, not at 4, and bytes 4 to 7 stay zero.
    auto powerUp = buildTankUsePowerUp(9, 3);
    auto wantPowerUp = expected(20, 82);
    putU32(wantPowerUp, 8, 9);
    putU32(wantPowerUp, 12, 3);
    cases.push_back({"use power-up", bytesOf(&powerUp, sizeof(powerUp)), wantPowerUp});

    // All five share the 8-byte IdMessage layout with the id at +4. Their case name comes from
    // packetName, so a failure names the type.
    const std::pair<IdMessage, uint16_t> idMessages[] = {
        {buildMapLoaded(9), 18},
        {buildDeleteTank(9), 21},
        {buildTankShootSecondaryStart(9), 74},
        {buildTankShootSecondaryStop(9), 75},
        {buildTankReloadSecondary(9), 76},
    };
    for (const auto& [message, type] : idMessages)
    {
        auto want = expected(8, type);
        putU32(want, 4, 9);
        cases.push_back({packetName(type), bytesOf(&message, sizeof(message)), want});
    }

    auto team = buildPlayerSwitchTeam(9);
    auto wantTeam = expected(12, 17);
    putU32(wantTeam, 4, 9);
    cases.push_back({"switch team", bytesOf(&team, sizeof(team)), wantTeam});

    auto chat = buildChat("hello");
    // Text at 8 in a 264-byte message, which leaves 256 bytes for it.
    auto wantChat = expected(264, 501);
    putText(wantChat, 8, "hello");
    cases.push_back({"chat", bytesOf(&chat, sizeof(chat)), wantChat});
    auto teamChat = buildTeamChat("go");
    auto wantTeamChat = expected(264, 502);
    putText(wantTeamChat, 8, "go");
    cases.push_back({"team chat", bytesOf(&teamChat, sizeof(teamChat)), wantTeamChat});

    // The builder also writes "1.2.1" at 74, though that string is never passed to it.
    auto login = buildLogin("bob", "0123456789abcdef0123456789abcdef");
    auto wantLogin = expected(114, 5);
    putText(wantLogin, 4, "bob");
    putText(wantLogin, 34, "0123456789abcdef0123456789abcdef");
    putText(wantLogin, 74, "1.2.1");
    cases.push_back({"login", bytesOf(&login, sizeof(login)), wantLogin});

    // The e-mail goes where login keeps "1.2.1", at 74, in a 304-byte message.
    auto registration = buildRegister("bob", "0123456789abcdef0123456789abcdef", "bob@example.org");
    auto wantRegister = expected(304, 4);
    putText(wantRegister, 4, "bob");
    putText(wantRegister, 34, "0123456789abcdef0123456789abcdef");
    putText(wantRegister, 74, "bob@example.org");
    cases.push_back({"register", bytesOf(&registration, sizeof(registration)), wantRegister});

    // Whole vectors are compared, so a wrong struct size fails as well as a wrong byte.
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.wanted) << c.name;
}

TEST(PacketBuilders, CutTextsToTheirFieldAndAlwaysEndThemInsideIt)
{
    auto join = buildPlayerJoin(1, std::string(100, 'n'));
    // The name field holds 30 bytes: 100 characters are cut to 29 and a NUL at index 29.
    EXPECT_EQ(std::string(join.name, sizeof(join.name) - 1), std::string(29, 'n'));
    EXPECT_EQ(join.name[29], '\0');
    EXPECT_EQ(join.accountFlag, 0) << "the name must not spill into the next field";

    // 300 characters are cut to 255, and the NUL goes in the last byte of the 256-byte field.
    auto chat = buildChat(std::string(300, 'c'));
    EXPECT_EQ(chat.text[255], '\0');
    EXPECT_EQ(std::strlen(chat.text), 255u);

    // A name of exactly 30 characters is still cut to 29, so the NUL always fits in the field.
    auto login = buildLogin(std::string(30, 'u'), "digest");
    EXPECT_EQ(std::strlen(login.userName), 29u);
    EXPECT_STREQ(login.passwordDigest, "digest");
}
