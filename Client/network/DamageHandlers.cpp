// Damage and score: a hit that costs a tank hit points, and a tank destroyed. The server
// decides both; these handlers decode and check them, and the match keeps the tanks' hit
// points and the players' records and shows the hit, the kill and the wreck. The
// dispatcher has checked the size, that the message came from the current game link and
// that a match runs.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/Player.h"
#include "world/World.h"

#include <cstddef>

namespace
{
// 80
struct Damage
{
    uint32_t victimId = 0;
    uint32_t attackerId = 0;
    uint32_t sourceId = 0; // the projectile, or the land mine for kind 5
    irr::core::vector3df position;
    uint32_t damage = 0;
    bool removeSource = false;
    uint32_t weaponIndex = 0;
    uint32_t kind = 0;
};

// 101
struct Score
{
    uint32_t killerId = 0;
    uint32_t victimId = 0;
    uint32_t weaponIndex = 0;
    uint32_t kind = 0;
};

Damage decodeDamage(const Packet& packet)
{
    PacketReader reader(packet);
    Damage message;
    message.victimId = reader.readU32();
    message.attackerId = reader.readU32();
    message.sourceId = reader.readU32();
    message.position = reader.readFiniteVector();
    message.damage = reader.readU32();
    message.removeSource = reader.readFlag();
    reader.skip(sizeof(DamageMessage::padding));
    message.weaponIndex = reader.readU32();
    message.kind = reader.readU32();
    return message;
}

Score decodeScore(const Packet& packet)
{
    PacketReader reader(packet);
    Score message;
    message.killerId = reader.readU32();
    message.victimId = reader.readU32();
    message.weaponIndex = reader.readU32();
    message.kind = reader.readU32();
    return message;
}

} // namespace

void NetworkController::onPacketDamage(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDamage()");
    const Damage message = decodeDamage(packet);
    const PacketValidator check(packet);
    Player& victim = check.player(state(), message.victimId, offsetof(DamageMessage, victimId));
    check.tankOf(state(), message.victimId, offsetof(DamageMessage, victimId));
    Player& attacker = check.player(state(), message.attackerId, offsetof(DamageMessage, attackerId));
    events->apply(event::DamageDealt{&victim, &attacker, message.sourceId, message.position, message.damage,
                                     message.removeSource, message.weaponIndex, message.kind});
}

void NetworkController::onPacketScore(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketScore()");
    const Score message = decodeScore(packet);
    const PacketValidator check(packet);
    Player& killer = check.player(state(), message.killerId, offsetof(ScoreMessage, killerId));
    Player& victim = check.player(state(), message.victimId, offsetof(ScoreMessage, victimId));
    events->apply(event::TankDestroyed{&killer, &victim, message.weaponIndex, message.kind});
}
