/*
 * Checks PacketValidator, which checks ids and indices read from a packet against the game's
 * state. Player lookups by wire id throw a PacketError that carries the packet type, the field
 * offset and the packet size. Part indices outside their list come back as entry 0 with a log
 * line, and a failed requirement throws at the field it names. errorOf runs a check and returns
 * the thrown error, so each part of it can be compared.
 */
#include "network/PacketValidator.h"

#include "network/PacketTypes.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "world/Player.h"
#include "world/TankWorkshop.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

namespace
{
// The error a check threw, or a failure when it threw none.
template <typename Check>
PacketError errorOf(Check check)
{
    try
    {
        check();
    }
    catch (const PacketError& error)
    {
        return error;
    }
    // ADD_FAILURE records a failure without ending the test. The returned error of type, offset
    // and size 0 lets the caller's own expectations still run and fail.
    ADD_FAILURE() << "no PacketError";
    return PacketError("none", 0, 0, 0);
}
} // namespace

class PacketValidatorTest : public NullDeviceFixture
{
protected:
    // Errors from this validator carry PACKET_SET_TANK as their type and sizeof(SetTankMessage) as
    // their size, which the first test checks.
    const PacketValidator check{PACKET_SET_TANK, sizeof(SetTankMessage)};
};

TEST_F(PacketValidatorTest, FindsListedPlayersByTheirWireIdAndRefusesOthersNamingTheField)
{
    World world(device);
    auto remote = std::make_unique<Player>();
    remote->setId(7);
    Player* seven = world.addPlayer(std::move(remote));
    world.getLocalPlayer()->setId(-2); // u32 0xfffffffe on the wire
    world.addLocalPlayer();

    EXPECT_EQ(&check.player(world, 7, 4), seven);
    // The u32 0xfffffffe finds the player whose int id is -2, so the lookup compares ids by their
    // 32-bit wire value.
    EXPECT_EQ(&check.player(world, 0xfffffffeu, 4), world.getLocalPlayer());
    const PacketError error = errorOf([&] { check.player(world, 8, offsetof(SetTankMessage, playerId)); });
    EXPECT_EQ(error.type(), PACKET_SET_TANK);
    // offsetof(SetTankMessage, playerId) is 4, so the error names the byte where the refused id
    // sits.
    EXPECT_EQ(error.offset(), 4u);
    EXPECT_EQ(error.size(), sizeof(SetTankMessage));
    EXPECT_NE(std::string(error.what()).find("No player with the id 8"), std::string::npos) << error.what();
}

TEST_F(PacketValidatorTest, KeepsAPartIndexInsideItsListAndGivesEntryZeroForOneOutsideNamingTheField)
{
    const TankWorkshop& workshop = *TankWorkshop::getInstance();
    const struct
    {
        TankPartList list;
        const char* name;
        uint32_t count;
    } lists[] = {
        {TankPartList::Armor, "armor", workshop.getArmorCount()},
        {TankPartList::Platform, "platform", workshop.getPlatformCount()},
        {TankPartList::Turret, "turret", workshop.getTurretCount()},
        {TankPartList::PrimaryWeapon, "primary weapon", workshop.getPrimaryWeaponCount()},
        {TankPartList::SecondaryWeapon, "secondary weapon", workshop.getSecondaryWeaponCount()},
        {TankPartList::Kit, "kit", workshop.getKitCount()},
        {TankPartList::Camouflage, "camouflage", TankWorkshop::kCamouflageCount},
    };
    for (const auto& entry : lists)
    {
        SCOPED_TRACE(entry.name);
        // A count of 0 would make count - 1 wrap to 0xffffffff, so an empty list stops the test
        // here.
        ASSERT_GT(entry.count, 0u);
        LogCapture log;
        EXPECT_EQ(check.partIndex(entry.list, 0, 8), 0u);
        EXPECT_EQ(check.partIndex(entry.list, entry.count - 1, 8), entry.count - 1);
        EXPECT_EQ(log.text(), "") << "an index inside its list is not worth a line";
        // The count itself is the first index past the end, and 0xffffffff is the largest value a
        // u32 field holds; both come back as 0.
        EXPECT_EQ(check.partIndex(entry.list, entry.count, 12), 0u);
        EXPECT_EQ(check.partIndex(entry.list, 0xffffffffu, 12), 0u);
        const std::string logged = log.text();
        // For a list of 5, the expected line reads "at +12: no armor with the index 5 (the
        // catalogue has 5), entry 0 is used".
        EXPECT_NE(logged.find("at +12: no " + std::string(entry.name) + " with the index " +
                              std::to_string(entry.count) + " (the catalogue has " + std::to_string(entry.count) +
                              "), entry 0 is used"),
                  std::string::npos)
            << logged;
        EXPECT_NE(logged.find("with the index 4294967295"), std::string::npos) << logged;
    }
}

TEST(PacketValidator, ARequirementOfAHandlerFailsAtItsField)
{
    const PacketValidator check(PACKET_SCORE, 20);
    EXPECT_NO_THROW(check.require(true, "never", 4));
    EXPECT_EQ(errorOf([&] { check.require(false, "Kills above the limit", 16); }).offset(), 16u);
}
