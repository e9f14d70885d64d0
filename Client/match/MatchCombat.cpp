#include "match/MatchCombat.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "match/CombatSteps.h"
#include "match/MatchServices.h"
#include "match/MatchSteps.h"
#include "match/TankLifeSteps.h"
#include "world/Game.h"
#include "world/Kit.h"
#include "world/MatchEntities.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"
#include "world/WallClock.h"
#include "world/Weapon.h"
#include "world/World.h"

#include <ISceneManager.h>
#include <IrrlichtDevice.h>
#include <matrix4.h>
#include <quaternion.h>

#include <limits>
#include <string>
#include <unordered_set>

namespace
{
// Distances (maximum, minimum) of the one-shot sounds.
constexpr irr::f32 kShotMaxDistance = 200.f;
constexpr irr::f32 kShotMinDistance = 1.f;
constexpr irr::f32 kImpactMaxDistance = 200.f;
constexpr irr::f32 kImpactMinDistance = 10.f;
constexpr irr::f32 kMineMaxDistance = 30.f;
constexpr irr::f32 kMineMinDistance = 2.f;
constexpr irr::f32 kHitMaxDistance = 200.f;
constexpr irr::f32 kHitMinDistance = 3.f;
// The looping whistle of a flying shell.
constexpr irr::f32 kFlyByMinDistance = 2.f;
constexpr irr::f32 kFlyByMaxDistance = 20.f;
// Explosions are drawn at a tenth of the blast radius.
constexpr irr::f32 kExplosionScalePerRadius = 0.1f;

// Sound indices of the catalogue entries.
constexpr size_t kShotSound = 0;
constexpr size_t kExplosionSound = 1;
constexpr size_t kFlyBySound = 2;
constexpr size_t kDeploySound = 0;
constexpr size_t kHitSound = 0;
// A kill in team deathmatch raises the killer's team score by this much.
constexpr irr::s32 kTeamScorePerKill = 5;

const PartInfo* primaryEntry(const Tank& tank)
{
    const TankWorkshop* catalogue = TankWorkshop::getInstance();
    const Weapon* primary = tank.getPrimaryWeapon();
    return catalogue && primary ? catalogue->getPrimaryWeapon(static_cast<irr::u32>(primary->getIndex())) : nullptr;
}

// Every mine is laid by the land-mine kit, whatever kit its owner carries now.
const PartInfo* landMineKitEntry()
{
    const TankWorkshop* catalogue = TankWorkshop::getInstance();
    return catalogue ? catalogue->getKit(Kit::LAND_MINES) : nullptr;
}

irr::core::vector3df explosionScale(irr::f32 radius)
{
    const irr::f32 size = kExplosionScalePerRadius * radius;
    return irr::core::vector3df(size, size, size);
}

// The node's rotation that stands the mine on ground of this slope: its up axis turned
// onto the normal. (Turning the normal onto the up axis instead, with the engine's matrix
// from a quaternion, tilts the mine the other way: against the slope.)
irr::core::vector3df groundRotation(irr::core::vector3df normal)
{
    normal.normalize();
    irr::core::quaternion turn;
    turn.rotationFromTo(irr::core::vector3df(0.f, 1.f, 0.f), normal);
    return turn.getMatrix().getRotationDegrees();
}

} // namespace

void MatchCombat::apply(const event::ProjectileFired& fired)
{
    // The network refuses a shell whose id is listed already, with its line; this keeps
    // that rule for any other caller, before the shell's node is made.
    if (entities.admitProjectile(static_cast<irr::s32>(fired.projectileId)) != MatchEntities::Admission::Admitted)
        return;
    std::unique_ptr<Projectile> shell = fired.tank->shootPrimary();
    shell->setOwner(fired.shooter);
    shell->moveTo(fired.position);
    shell->setDirection(fired.direction);
    shell->setIndex(static_cast<irr::s32>(fired.projectileId));
    if (irr::scene::ISceneNode* node = shell->getNode())
        node->setRotation(fired.rotation);
    if (!entities.enlistProjectile(std::move(shell)))
        return;
    if (arrivals.size() >= MatchEntities::kMaxProjectiles)
        arrivals.erase(arrivals.begin()); // it gave way already
    arrivals.push_back(static_cast<irr::s32>(fired.projectileId));
    Logger::getInstance().log(0, "New Projectile");
}

void MatchCombat::finishArrivals()
{
    std::vector<irr::s32> arrived;
    arrived.swap(arrivals);
    // An id deleted and fired again within the frame arrived twice: its shell is one.
    std::unordered_set<irr::s32> dressed;
    for (irr::s32 id : arrived)
        if (Projectile* shell = entities.getFlyingProjectile(id); shell && dressed.insert(id).second)
            dressShell(*shell);
}

// A player that left took its shells along, so a shell still listed has its shooter; the
// shooter's tank may be another by now, and its gun gives the sounds.
void MatchCombat::dressShell(Projectile& shell) const
{
    entities.giveBody(shell);
    Player* shooter = shell.getOwner();
    Tank* tank = shooter ? shooter->getTank() : nullptr;
    if (!tank || !tank->getPrimaryWeapon())
        return;
    const PartInfo* entry = primaryEntry(*tank);
    steps.playSoundAt(catalogueSound(entry, kShotSound), platformPosition(*tank), kShotMaxDistance, kShotMinDistance);
    irr::scene::ISceneNode* node = shell.getNode();
    ISoundController* sound = services.sound();
    const char* flyBy = catalogueSound(entry, kFlyBySound);
    if (node && sound && flyBy)
        sound->createSoundSceneNode(flyBy, node, false, true, kFlyByMinDistance, kFlyByMaxDistance);
    IMatchEffects& effects = services.ui().effects();
    effects.addMuzzleFlash(*tank, true);
    if (node && effects.getParticleEffectsLevel() >= 1)
        effects.addProjectileTrail(node);
    followShot(*shooter, static_cast<uint32_t>(shell.getIndex()));
}

// The projectile camera follows the own shots and those of the player the spectator follows.
void MatchCombat::followShot(const Player& shooter, uint32_t projectileId) const
{
    ICameraDirector& view = services.ui().camera();
    if (&shooter != services.world().getLocalPlayer() && &shooter != view.getFollowedPlayer())
        return;
    view.setFollowedProjectile(projectileId);
    if (view.getPreviousCameraMode() == kCameraProjectile)
        view.setCameraMode(kCameraProjectile);
}

void MatchCombat::apply(const event::ProjectileDetonated& detonated) const
{
    Projectile& shell = *detonated.projectile;
    const Player* owner = shell.getOwner();
    const Tank* tank = owner ? owner->getTank() : nullptr;
    if (tank && tank->getPrimaryWeapon())
        steps.playSoundAt(catalogueSound(primaryEntry(*tank), kExplosionSound), detonated.position, kImpactMaxDistance,
                          kImpactMinDistance);
    if (irr::scene::ISceneManager* scene = services.sceneManager())
        takeEffectsOff(shell, *scene);
    services.ui().effects().addExplosion(detonated.position, irr::core::vector3df(0.f, 0.f, 0.f),
                                         explosionScale(shell.getRadius()), true, &shell);
    entities.removeProjectile(&shell);
    Logger::getInstance().log(0, "Delete projectile");
}

void MatchCombat::apply(const event::SecondaryFireStarted& started) const
{
    Tank& tank = *started.tank;
    if (Weapon* secondary = tank.getSecondaryWeapon())
    {
        secondary->setFiring(true);
        ISoundController* sound = services.sound();
        soundSecondaryFire(tank, sound ? sound->getSoundVolume() : 0.f);
        services.ui().effects().addMuzzleFlash(tank, false);
    }
    Logger::getInstance().logf(0, "[Player: %u] Tank start shooting secondary weapon", started.playerId);
}

void MatchCombat::apply(const event::SecondaryFireStopped& stopped) const
{
    if (Weapon* secondary = stopped.tank->getSecondaryWeapon())
    {
        secondary->setFiring(false);
        setSecondaryFireVolume(*stopped.tank, 0.f);
    }
    Logger::getInstance().logf(0, "[Player: %u] Tank stops shooting secondary weapon", stopped.playerId);
}

void MatchCombat::apply(const event::SecondaryReloaded& reloaded) const
{
    // The countdown itself runs in the World's frame update.
    if (Weapon* secondary = reloaded.tank->getSecondaryWeapon())
        secondary->startReload();
    Logger::getInstance().logf(0, "[Player: %u] Reloads secondary weapon", reloaded.playerId);
}

void MatchCombat::apply(const event::LandMineLaid& laid) const
{
    if (entities.admitLandMine(static_cast<irr::s32>(laid.mineId)) != MatchEntities::Admission::Admitted)
        return;
    Tank& tank = *laid.tank;
    // The server already decided the mine may be laid: the kit's cooldown must not block it.
    tank.getKit()->setLastUse(0);
    std::unique_ptr<LandMine> mine = tank.deployLandMine();
    if (!mine)
    {
        Logger::getInstance().logf(0, "[Player: %d] New land mine, but the tank has no land-mine kit",
                                   laid.owner->getId());
        return;
    }
    // The message places the mine at the layer's body centre, most of a hull's height above
    // the ground: it lies on the ground under that point, where it can be seen once the
    // tank drove on.
    const IMatchEffects& effects = services.ui().effects();
    const irr::core::vector3df place = effects.getGroundBelow(laid.position).value_or(laid.position);
    mine->moveTo(place);
    mine->setIndex(static_cast<irr::s32>(laid.mineId));
    mine->setOwner(laid.owner);
    if (irr::scene::ISceneNode* node = mine->getNode())
        node->setRotation(groundRotation(effects.getTerrainNormal(place)));
    steps.playSoundAt(catalogueSound(landMineKitEntry(), kDeploySound), place, kMineMaxDistance, kMineMinDistance);
    entities.addLandMine(std::move(mine));
    Logger::getInstance().log(0, "New land mine");
}

void MatchCombat::apply(const event::LandMineDetonated& detonated) const
{
    const Player* owner = detonated.mine->getOwner();
    if (owner && owner->getTank())
        steps.playSoundAt(catalogueSound(landMineKitEntry(), kExplosionSound), detonated.position, kMineMaxDistance,
                          kMineMinDistance);
    steps.blowUpLandMine(*detonated.mine, detonated.position);
    Logger::getInstance().log(0, "Delete land mine");
}

void MatchCombat::apply(const event::DamageDealt& damage) const
{
    World& world = services.world();
    Player& victim = *damage.victim;
    Player& attacker = *damage.attacker;
    Tank& tank = *victim.getTank();
    // Damage alone never destroys a tank: the score message does.
    Armor& armor = *tank.getArmor();
    armor.setHitPoints(hitPointsAfterDamage(armor.getHitPoints(), damage.damage));
    if (const TankWorkshop* catalogue = TankWorkshop::getInstance())
        steps.playSoundAt(catalogueSound(catalogue->getArmor(static_cast<irr::u32>(armor.getIndex())), kHitSound),
                          platformPosition(tank), kHitMaxDistance, kHitMinDistance);
    const Player* local = world.getLocalPlayer();
    if (&victim == local || &attacker == local)
    {
        // The own hits: the crosshair confirms those that went home.
        if (&victim != local)
            services.ui().hud().startHitConfirm();
        services.ui().messages().damage(victim, attacker, damage.damage, damage.kind, damage.weaponIndex);
    }
    if (&victim == local)
        showHitOnOwnTank(attacker, tank);
    if (damage.removeSource)
        removeDamageSource(damage.kind, damage.sourceId, damage.position);
    Logger::getInstance().logf(0, "[Player: %d] Projectile damage [%u]", victim.getId(), damage.damage);
}

void MatchCombat::showHitOnOwnTank(const Player& attacker, const Tank& ownTank) const
{
    services.ui().effects().flashDamage();
    const Tank* attackerTank = attacker.getTank();
    if (!attackerTank)
        return;
    // The side the shot came from, relative to where the own barrel points.
    const irr::core::vector3df fromAttacker = platformPosition(ownTank) - platformPosition(*attackerTank);
    const irr::f32 heading = fromAttacker.getHorizontalAngle().Y - ownTank.getBarrelRotation().Y;
    services.ui().hud().startHitSide(hitSideAngle(heading));
}

void MatchCombat::removeDamageSource(SourceKind kind, uint32_t sourceId, const irr::core::vector3df& position) const
{
    const irr::s32 id = static_cast<irr::s32>(sourceId);
    if (kind == SourceKind::LandMine)
    {
        if (LandMine* mine = entities.getLandMine(id))
            steps.blowUpLandMine(*mine, position);
        return;
    }
    Projectile* shell = entities.getProjectile(id);
    if (!shell)
        return;
    if (irr::scene::ISceneManager* scene = services.sceneManager())
        takeEffectsOff(*shell, *scene);
    services.ui().effects().addExplosion(position, irr::core::vector3df(0.f, 0.f, 0.f),
                                         irr::core::vector3df(1.f, 1.f, 1.f), false, shell);
    entities.removeProjectile(shell);
}

void MatchCombat::apply(const event::TankDestroyed& kill) const
{
    World& world = services.world();
    Player& killer = *kill.killer;
    Player& victim = *kill.victim;
    const irr::u32 now = wallClockSeconds();
    if (kill.kind != SourceKind::Suicide)
    {
        killer.getStats()->addKill(now);
        Team* team = killer.getTeam();
        if (team && world.getGame()->isTeamGame() &&
            team->getScore() <= std::numeric_limits<irr::s32>::max() - kTeamScorePerKill)
            team->setScore(team->getScore() + kTeamScorePerKill);
    }
    recordDeath(victim, now);
    if (Tank* tank = victim.getTank())
    {
        tank->getArmor()->setHitPoints(0);
        MatchSteps::stillTank(*tank);
        if (&victim == world.getLocalPlayer())
            startDeathCamera(*tank, *world.getGame(), services.ui().camera(), &killer != &victim ? &killer : nullptr);
        steps.createWreck(victim);
        setSecondaryFireVolume(*tank, 0.f);
    }
    services.ui().messages().kill(killer, victim, kill.kind, kill.weaponIndex);
    if (&victim == world.getLocalPlayer())
        services.ui().scenery().setNightVision(false);
    Logger::getInstance().logf(0, "[Player: %d] killed Player: %d", killer.getId(), victim.getId());
}
