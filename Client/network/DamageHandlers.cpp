// Damage and score: a hit that costs a tank hit points, and a tank destroyed. The server
// decides both; these handlers keep the tanks' hit points and the players' records, and
// show the hit, the kill and the wreck. Each decodes its message into a struct, then
// applies it; the dispatcher has checked the size and that the message came from the
// current game link.

#include "network/NetworkController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "network/CombatEvents.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PlayerEvents.h"
#include "ui/Line.h"
#include "world/Game.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"
#include "world/WallClock.h"
#include "world/World.h"

#include <IBillboardTextSceneNode.h>
#include <ISceneManager.h>
#include <IrrlichtDevice.h>

#include <limits>
#include <string>

namespace
{
constexpr irr::f32 kHitMaxDistance = 200.f;
constexpr irr::f32 kHitMinDistance = 3.f;
constexpr size_t kHitSound = 0;
// A kill in team deathmatch raises the killer's team score by this much.
constexpr irr::s32 kTeamScorePerKill = 5;
constexpr uint32_t kSuicideKind = static_cast<uint32_t>(SourceKind::Suicide);
constexpr uint32_t kLandMineKind = static_cast<uint32_t>(SourceKind::LandMine);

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

// Damage lines show a name in the top colour of its tag, else in grey (the own name).
irr::video::SColor damageNameColour(const Player& player)
{
    const irr::scene::IBillboardTextSceneNode* tag = player.getNameTag();
    if (!player.getTank() || !tag)
        return irr::video::SColor(kNameGreyText);
    irr::video::SColor top(kNameGreyText);
    irr::video::SColor bottom(kNameGreyText);
    tag->getColor(top, bottom);
    return top;
}

std::unique_ptr<Line> lineEndingIn(std::unique_ptr<Line> line, irr::video::ITexture* icon)
{
    if (icon)
        line->addImage(icon);
    return line;
}

irr::core::stringw decimal(uint32_t value)
{
    return irr::core::stringw(std::to_string(value).c_str());
}
} // namespace

void NetworkController::onPacketDamage(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDamage()");
    const Damage message = decodeDamage(packet);
    Player* victim = world ? world->getPlayer(static_cast<irr::s32>(message.victimId)) : nullptr;
    Player* attacker = world ? world->getPlayer(static_cast<irr::s32>(message.attackerId)) : nullptr;
    Tank* tank = victim ? victim->getTank() : nullptr;
    if (!tank || !attacker)
        return;

    // Damage alone never destroys a tank: the score message does.
    Armor& armor = *tank->getArmor();
    armor.setHitPoints(hitPointsAfterDamage(armor.getHitPoints(), message.damage));
    if (const TankWorkshop* catalogue = TankWorkshop::getInstance())
        playSoundAt(catalogueSound(catalogue->getArmor(static_cast<irr::u32>(armor.getIndex())), kHitSound),
                    platformPosition(*tank), kHitMaxDistance, kHitMinDistance);
    const Player* local = world->getLocalPlayer();
    if (victim == local || attacker == local)
        announceDamage(*victim, *attacker, message.damage, sourceIcon(*world, message.kind, message.weaponIndex));
    if (victim == local)
        showHitOnOwnTank(*attacker, *tank);
    if (message.removeSource)
        removeDamageSource(message.kind, message.sourceId, message.position);
    Logger::getInstance().logf(0, "[Player: %u] Projectile damage [%u]", message.victimId, message.damage);
}

void NetworkController::announceDamage(const Player& victim, const Player& attacker, uint32_t damage,
                                       irr::video::ITexture* icon)
{
    const irr::video::SColor white(kWhiteText);
    const irr::video::SColor grey(kNameGreyText);
    auto line = std::make_unique<Line>(0);
    if (&victim == world->getLocalPlayer())
    {
        line->addText(decimal(damage), grey);
        line->addText(L" damage from ", white);
        line->addText(widenText(attacker.getName()), damageNameColour(attacker));
    }
    else
    {
        line->addText(L"You did ", white);
        line->addText(decimal(damage), grey);
        line->addText(L" damage to ", white);
        line->addText(widenText(victim.getName()), damageNameColour(victim));
        ui().hud().startHitConfirm();
    }
    ui().hud().getDamageArea().addLine(lineEndingIn(std::move(line), icon));
}

void NetworkController::showHitOnOwnTank(const Player& attacker, const Tank& ownTank)
{
    ui().effects().flashDamage();
    const Tank* attackerTank = attacker.getTank();
    if (!attackerTank)
        return;
    // The side the shot came from, relative to where the own barrel points.
    const irr::core::vector3df fromAttacker = platformPosition(ownTank) - platformPosition(*attackerTank);
    const irr::f32 heading = fromAttacker.getHorizontalAngle().Y - ownTank.getBarrelRotation().Y;
    ui().hud().startHitSide(hitSideAngle(heading));
}

void NetworkController::removeDamageSource(uint32_t kind, uint32_t sourceId, const irr::core::vector3df& position)
{
    const irr::s32 id = static_cast<irr::s32>(sourceId);
    if (kind == kLandMineKind)
    {
        if (LandMine* mine = world->getLandMine(id))
            blowUpLandMine(*mine, position);
        return;
    }
    Projectile* shell = world->getProjectile(id);
    if (!shell)
        return;
    takeEffectsOff(*shell, *world->getDevice()->getSceneManager());
    ui().effects().addExplosion(position, irr::core::vector3df(0.f, 0.f, 0.f), irr::core::vector3df(1.f, 1.f, 1.f),
                                false, shell);
    world->removeProjectile(shell);
}

void NetworkController::onPacketScore(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketScore()");
    const Score message = decodeScore(packet);
    Player* killer = world ? world->getPlayer(static_cast<irr::s32>(message.killerId)) : nullptr;
    Player* victim = world ? world->getPlayer(static_cast<irr::s32>(message.victimId)) : nullptr;
    if (!killer || !victim)
        return;

    const irr::u32 now = wallClockSeconds();
    if (message.kind != kSuicideKind)
    {
        killer->getStats()->addKill(now);
        Team* team = killer->getTeam();
        if (team && world->getGame()->isTeamGame() &&
            team->getScore() <= std::numeric_limits<irr::s32>::max() - kTeamScorePerKill)
            team->setScore(team->getScore() + kTeamScorePerKill);
    }
    recordDeath(*victim, now);
    if (Tank* tank = victim->getTank())
    {
        tank->getArmor()->setHitPoints(0);
        resetTank(*tank);
        if (victim == world->getLocalPlayer())
            startDeathCamera(*tank, *world->getGame(), ui().camera(), killer != victim ? killer : nullptr);
        createTankHusk(*victim);
        setSecondaryFireVolume(*tank, 0.f);
    }
    announceKill(*killer, *victim, message.kind, sourceIcon(*world, message.kind, message.weaponIndex));
    if (victim == world->getLocalPlayer())
        ui().scenery().setNightVision(false);
    Logger::getInstance().logf(0, "[Player: %u] killed Player: %u", message.killerId, message.victimId);
}

void NetworkController::announceKill(const Player& killer, const Player& victim, uint32_t kind,
                                     irr::video::ITexture* icon)
{
    const irr::video::SColor white(kWhiteText);
    auto feed = std::make_unique<Line>(kKillFeedLifetimeSec);
    feed->addText(widenText(killer.getName()), displayColour(killer, *world));
    if (kind != kSuicideKind)
    {
        feed->addText(L" killed ", irr::video::SColor(kBlackText));
        feed->addText(widenText(victim.getName()), displayColour(victim, *world));
    }
    ui().hud().getKillFeedArea().addLine(lineEndingIn(std::move(feed), icon));

    const Player* local = world->getLocalPlayer();
    if (&victim != local && &killer != local)
        return;
    auto line = std::make_unique<Line>(0);
    if (kind == kSuicideKind)
    {
        line->addText(L"You committed suicide", white);
    }
    else if (&victim == local)
    {
        line->addText(L"Killed by ", white);
        line->addText(widenText(killer.getName()), displayColour(killer, *world));
    }
    else
    {
        line->addText(L"You killed ", white);
        line->addText(widenText(victim.getName()), displayColour(victim, *world));
    }
    ui().hud().getDamageArea().addLine(lineEndingIn(std::move(line), icon));
}
