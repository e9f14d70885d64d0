/*
 * Turns the server's power-up events into changes in the match. A placed crate becomes a clone of
 * its kind's template with its own bump-mapped scene node, and goes into the match's entities. A
 * used power-up changes the tank's platform, armor or weapons and is announced, and a used or
 * removed crate leaves the entities. The node is built only after the entities admit the crate's
 * id, and the crate reaches the entities only once its node exists. Sums on the tank's
 * whole-number stats go through truncation and saturation, so any value the server sends stays in
 * range.
 */
#include "match/MatchPowerUps.h"

#include "core/EngineRef.h"
#include "core/ISoundController.h"
#include "core/Logger.h"
#include "match/MatchServices.h"
#include "world/Armor.h"
#include "world/MatchEntities.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/PowerUp.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/WallClock.h"
#include "world/Weapon.h"
#include "world/World.h"

#include <IMeshManipulator.h>
#include <IMeshSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Handed to playSound as the pickup sound's maximum and minimum distances.
constexpr irr::f32 kCrateSoundMaxDistance = 200.f;
constexpr irr::f32 kCrateSoundMinDistance = 20.f;

// ---- power-up effects ----

// Sums of hit points, damage and reload times stay inside the s32 range whatever the value.
irr::s32 saturatedSum(irr::s32 base, int64_t change)
{
    // An int64 holds any s32 plus any change from truncated(), so the sum cannot overflow before
    // the clamp. For example, base 2147483000 with change 1000 gives 2147484000, which is clamped
    // to 2147483647.
    const int64_t sum = int64_t(base) + change;
    return static_cast<irr::s32>(
        std::clamp<int64_t>(sum, std::numeric_limits<irr::s32>::min(), std::numeric_limits<irr::s32>::max()));
}

// The value cut towards zero, as the effects on whole numbers take it.
int64_t truncated(irr::f32 value)
{
    // NaN or infinity brings no change rather than an undefined conversion.
    if (!std::isfinite(value))
        return 0;
    // The ±4e18 bound keeps the result inside int64 with room for an s32 to be added. For example,
    // -2.7 gives -2 and 1e30 gives 4e18.
    return static_cast<int64_t>(std::clamp<double>(std::trunc(double(value)), -4e18, 4e18));
}

// Applies the effect of a power-up of that kind and value to the tank; false when the tank
// lacks what it works on (a secondary weapon), so that nothing changed.
bool applyPowerUp(Tank& tank, irr::s32 kind, irr::f32 value)
{
    // Both armor cases and the repair case use it, so the tank is taken to always have armor.
    Armor& armor = *tank.getArmor();
    switch (kind)
    {
    case PowerUp::PLATFORM_SPEED:
        // The value is added to the engine force as a float, without saturation.
        tank.getPlatform()->setEngineForce(tank.getPlatform()->getEngineForce() + value);
        tank.getPlatform()->setBoosted(true);
        return true;
    case PowerUp::ARMOR_HIT_POINTS:
        // Maximum and current hit points rise by the same whole amount. For example, 80/100 with
        // value 25.9 becomes 105/125; a negative value lowers both.
        armor.setMaxHitPoints(saturatedSum(armor.getMaxHitPoints(), truncated(value)));
        armor.setHitPoints(saturatedSum(armor.getHitPoints(), truncated(value)));
        armor.setBoosted(true);
        return true;
    case PowerUp::PRIMARY_DAMAGE:
    {
        Projectile* shot = tank.getPrimaryWeapon()->getTemplate();
        shot->setDamage(saturatedSum(shot->getDamage(), truncated(value)));
        tank.getPrimaryWeapon()->setBoosted(true);
        return true;
    }
    case PowerUp::PRIMARY_RELOAD:
    {
        Weapon& primary = *tank.getPrimaryWeapon();
        // The reload time is shortened by the value but never drops below 1. For example, reload
        // 500 with value 600 gives -100, which becomes 1; a negative value lengthens it.
        primary.setReloadTime(std::max(1, saturatedSum(primary.getReloadTime(), -truncated(value))));
        primary.setBoosted(true);
        return true;
    }
    case PowerUp::SECONDARY_DAMAGE:
    {
        Weapon* secondary = tank.getSecondaryWeapon();
        // Without a secondary weapon the tank stays as it is, and the false result reaches the
        // message.
        if (!secondary)
            return false;
        Projectile* shot = secondary->getTemplate();
        shot->setDamage(saturatedSum(shot->getDamage(), truncated(value)));
        secondary->setBoosted(true);
        return true;
    }
    // Any kind not matched above repairs: hit points go to the maximum and nothing is marked
    // boosted.
    default: // PowerUp::REPAIR
        armor.setHitPoints(armor.getMaxHitPoints());
        return true;
    }
}

// The crate's node: the power-up model with tangents for the bump shader, its texture and
// normal map. None when the model cannot be had.
irr::scene::IMeshSceneNode* makeCrateNode(irr::scene::ISceneManager& scene)
{
    // A null at any step ends here with no node; the caller logs it.
    irr::scene::IAnimatedMesh* mesh = scene.getMesh(TankWorkshop::getPowerUpModelPath());
    if (!mesh)
        return nullptr;
    // Irrlicht's create functions hand back a reference the caller owns, and adoptRef takes it
    // over here; the node added below holds the mesh on its own.
    const EngineRef<irr::scene::IMesh> tangents =
        adoptRef(scene.getMeshManipulator()->createMeshWithTangents(mesh->getMesh(0), true, false, false, true));
    if (!tangents)
        return nullptr;
    irr::scene::IMeshSceneNode* node = scene.addMeshSceneNode(tangents.get(), nullptr, -1);
    if (!node)
        return nullptr;
    irr::video::IVideoDriver* driver = scene.getVideoDriver();
    irr::video::ITexture* texture = driver->getTexture(TankWorkshop::getPowerUpTexturePath());
    irr::video::ITexture* normalMap = driver->getTexture(TankWorkshop::getPowerUpNormalMapPath());
    // Layer 0 takes the colour texture and layer 1 the normal map, the layout the normal-map
    // material type set below reads.
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
    {
        node->getMaterial(i).setTexture(0, texture);
        node->getMaterial(i).setTexture(1, normalMap);
    }
    node->setMaterialType(irr::video::EMT_NORMAL_MAP_SOLID);
    node->setMaterialFlag(irr::video::EMF_GOURAUD_SHADING, true);
    node->setMaterialFlag(irr::video::EMF_ANTI_ALIASING, true);
    node->setMaterialFlag(irr::video::EMF_ANISOTROPIC_FILTER, true);
    node->setMaterialFlag(irr::video::EMF_TRILINEAR_FILTER, true);
    // Only the first material gets shininess, and only when the node has a material at all.
    if (node->getMaterialCount() > 0)
        node->getMaterial(0).Shininess = 10.f;
    return node;
}

} // namespace

void MatchPowerUps::apply(const event::PowerUpPlaced& placed) const
{
    // Before the mesh copy and the walk of the whole scene; the network has logged it.
    if (entities.admitPowerUp(static_cast<irr::s32>(placed.powerUpId)) != MatchEntities::Admission::Admitted)
        return;
    irr::scene::ISceneManager* scene = services.sceneManager();
    if (!scene)
        return;
    // The clone is owned here, so every early return below frees it.
    std::unique_ptr<PowerUp> crate = placed.kindTemplate->clone();
    irr::scene::IMeshSceneNode* node = makeCrateNode(*scene);
    if (!node)
    {
        // Without a node nobody could see or reach it: the clone goes again.
        Logger::getInstance().logf(1, "Power-up %u: the crate model could not be loaded", placed.powerUpId);
        return;
    }
    node->setPosition(placed.position);
    node->setRotation(placed.rotation);
    crate->setNode(node);
    crate->setId(static_cast<irr::s32>(placed.powerUpId));
    if (!entities.addPowerUp(std::move(crate)))
        return;
    // Runs only once the crate is kept, because it walks the whole scene.
    services.ui().scenery().fixSceneBumpMaps();
    Logger::getInstance().logf(0, "New PowerUp: %d in world", placed.kindTemplate->getKind());
}

// A crate pickup takes the crate itself as its source and plays the pickup sound at the platform.
// A use from stock takes the workshop's template of that kind and stamps the player's power-up
// time.
void MatchPowerUps::apply(const event::PowerUpUsed& used) const
{
    Player& player = *used.player;
    Tank& tank = *used.tank;
    const PowerUp* source = used.crate;
    if (used.fromCrate)
    {
        if (ISoundController* sound = services.sound())
            if (irr::scene::ISceneNode* platform = tank.getPlatform()->getNode())
                sound->playSound(TankWorkshop::getPowerUpPickupSoundPath().c_str(), platform->getAbsolutePosition(),
                                 kCrateSoundMaxDistance, kCrateSoundMinDistance);
    }
    else
    {
        source = TankWorkshop::getInstance()->getPowerUp(used.kind);
        player.setPowerUpTime(wallClockSeconds());
    }
    // The effect is applied only when a source exists, since applyPowerUp runs as the message's
    // argument; the message learns whether it took.
    if (source)
        services.ui().messages().powerUpUsed(player, source->getKind(),
                                             applyPowerUp(tank, source->getKind(), source->getValue()));
    // The crate leaves the entities only after its kind and value were read above.
    if (used.crate)
        entities.removePowerUp(used.crate);
    Logger::getInstance().logf(0, "[Player: %d] PowerUp: %u", player.getId(), used.kind);
}

void MatchPowerUps::apply(const event::PowerUpRemoved& removed) const
{
    entities.removePowerUp(removed.crate);
}
