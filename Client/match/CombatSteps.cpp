/*
 * Helper steps for the combat messages. Some read a tank through its scene nodes: the platform's
 * absolute position, and the secondary weapon's "fire" sound, which both volume functions find
 * through secondaryFireSound. The rest are plain arithmetic (damage, hit side) or a lookup in a
 * catalogue entry's sound list.
 */
#include "match/CombatSteps.h"

#include "scene/SoundSceneNode.h"
#include "world/PartInfo.h"
#include "world/Projectile.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Weapon.h"
#include "world/World.h"

#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <algorithm>
#include <cmath>

namespace
{
irr::scene::SoundSceneNode* secondaryFireSound(const Tank& tank)
{
    const Weapon* secondary = tank.getSecondaryWeapon();
    irr::scene::ISceneNode* node = secondary ? secondary->getSound("fire") : nullptr;
    // Only a node of type ESNT_SOUND may be cast to SoundSceneNode. A sound node whose Source is
    // null also counts as missing, so callers never act on a sound without a source.
    if (!node || node->getType() != irr::scene::ESNT_SOUND)
        return nullptr;
    auto* fire = static_cast<irr::scene::SoundSceneNode*>(node);
    return fire->Source ? fire : nullptr;
}
} // namespace

irr::core::vector3df platformPosition(const Tank& tank)
{
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    if (!platform)
        return irr::core::vector3df(0.f, 0.f, 0.f);
    // Recomputes the absolute position from the parent chain first, so a move made since the last
    // scene update is included.
    platform->updateAbsolutePosition();
    return platform->getAbsolutePosition();
}

const char* catalogueSound(const PartInfo* entry, std::size_t index)
{
    if (!entry || index >= entry->soundPaths.size())
        return nullptr;
    return entry->soundPaths[index].c_str();
}

irr::s32 hitPointsAfterDamage(irr::s32 hitPoints, uint32_t damage)
{
    const irr::s64 left = static_cast<irr::s64>(hitPoints) - static_cast<irr::s64>(damage);
    // For example, 50 hit points and damage 80 give left = -30, which is clamped to 0.
    return static_cast<irr::s32>(std::max<irr::s64>(left, 0));
}

irr::f32 hitSideAngle(irr::f32 relativeHeadingDeg)
{
    // Any finite float: a heading is small, but the difference of two is not bounded here.
    const double truncated = std::trunc(static_cast<double>(relativeHeadingDeg));
    // The double fmod maps negative angles into 0..359: -30 gives -30, then 330 after adding 360,
    // then 330 after the second fmod, which falls in 316..359 and returns 180.
    const int degrees = static_cast<int>(std::fmod(std::fmod(truncated, 360.0) + 360.0, 360.0));
    if (degrees >= 316 || degrees <= 45)
        return 180.f;
    if (degrees <= 135)
        return 90.f;
    if (degrees <= 225)
        return 0.f;
    return 270.f;
}

void takeEffectsOff(Projectile& projectile, irr::scene::ISceneManager& scene)
{
    irr::scene::ISceneNode* node = projectile.getNode();
    if (!node)
        return;
    irr::core::array<irr::scene::ISceneNode*> found;
    scene.getSceneNodesFromType(irr::scene::ESNT_PARTICLE_SYSTEM, found, node);
    for (irr::u32 i = 0; i < found.size(); ++i)
    {
        // Keep the trail where it is in the world while it changes parent.
        found[i]->updateAbsolutePosition();
        const irr::core::vector3df where = found[i]->getAbsolutePosition();
        // After the parent changes, the saved absolute position is set as the position under the
        // root, so the trail stays where it was when it leaves the shell.
        found[i]->setParent(scene.getRootSceneNode());
        found[i]->setPosition(where);
    }
    found.clear();
    scene.getSceneNodesFromType(irr::scene::ESNT_SOUND, found, node);
    for (irr::u32 i = 0; i < found.size(); ++i)
        scene.addToDeletionQueue(found[i]);
}

void setSecondaryFireVolume(const Tank& tank, irr::f32 volume)
{
    if (irr::scene::SoundSceneNode* fire = secondaryFireSound(tank))
    {
        fire->BaseVolume = volume;
        fire->applyVolume();
    }
}

void soundSecondaryFire(const Tank& tank, irr::f32 soundVolume)
{
    if (irr::scene::SoundSceneNode* fire = secondaryFireSound(tank))
        fire->raiseTo(soundVolume);
}
