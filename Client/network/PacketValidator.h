#pragma once

#include "network/Packet.h"
#include "network/PacketError.h"
#include "world/MatchEntities.h"

#include <cstddef>
#include <cstdint>
#include <string>

class LandMine;
class Player;
class PowerUp;
class Projectile;
class RefusedPacketLog;
class Tank;
class World;

// The catalogue lists a part index of the set-tank message points into (the barrel uses
// the turret's index).
enum class TankPartList
{
    Armor,
    Platform,
    Turret,
    PrimaryWeapon,
    SecondaryWeapon,
    Kit,
    Camouflage
};

// The checks a handler makes between decoding a message into its struct and applying it:
// ids against the World, part indices against the TankWorkshop catalogue, counts against
// what one packet can carry. Each returns what it checked (a part index past its list
// becomes entry 0) or throws PacketError naming the type, the offset of the field at fault
// and the packet's size, so the dispatcher's one catch logs the message with its bytes and
// drops it before anything was changed. A line about a value it replaces is written once
// per type on the link the packet came from, when it is given that link's log (every time
// without one).
// Every handler family uses these; a check that more than one handler needs goes here.
class PacketValidator
{
public:
    PacketValidator(uint16_t type, size_t size, RefusedPacketLog* linkLog = nullptr)
        : packetType(type), packetSize(size), linkLog(linkLog)
    {
    }
    explicit PacketValidator(const Packet& packet, RefusedPacketLog* linkLog = nullptr)
        : PacketValidator(packet.type, packet.size, linkLog)
    {
    }

    // The listed player with that id (the local player too, once it joined).
    Player& player(const World& world, uint32_t id, size_t fieldOffset) const;
    // That player's tank, destroyed or not.
    Tank& tankOf(const World& world, uint32_t playerId, size_t fieldOffset) const;
    // That player's tank while its armor has hit points left.
    Tank& livingTankOf(const World& world, uint32_t playerId, size_t fieldOffset) const;
    // What the running match lists under that server id (the World shows its store; a
    // match that ended took its ids with it).
    Projectile& projectile(const World& world, uint32_t id, size_t fieldOffset) const;
    LandMine& landMine(const World& world, uint32_t id, size_t fieldOffset) const;
    PowerUp& powerUp(const World& world, uint32_t id, size_t fieldOffset) const;
    // A new shell, mine or crate the running match's store can list: refused when its list
    // holds that id already (Refusal::RepeatedId), a mine or crate also when its list is at
    // its bound (Refusal::ListFull). A full list of shells takes a new one: its oldest gives way.
    void newProjectile(const World& world, uint32_t id, size_t fieldOffset) const;
    void newLandMine(const World& world, uint32_t id, size_t fieldOffset) const;
    void newPowerUp(const World& world, uint32_t id, size_t fieldOffset) const;
    // An index inside its catalogue list as it is; one past its end gives 0 (the list's
    // first entry) and a log line naming the field, not an error.
    uint32_t partIndex(TankPartList list, uint32_t index, size_t fieldOffset) const;
    // A check of a handler's own: throws `problem` unless the condition holds.
    void require(bool condition, const char* problem, size_t fieldOffset) const;

private:
    [[noreturn]] void fail(const std::string& problem, size_t fieldOffset, Refusal reason = Refusal::Malformed) const;
    struct EntityNames
    {
        const char* one;
        const char* many;
    };
    void admit(MatchEntities::Admission admission, const EntityNames& names, size_t bound, uint32_t id,
               size_t fieldOffset) const;

    uint16_t packetType;
    size_t packetSize;
    RefusedPacketLog* linkLog; // null: every line is written
};
