// The View's services for the combat messages: a shell's trail, the ground's slope under a
// new mine, the red flash of a hit on the own tank and the shell the projectile camera
// follows.
#include "view/View.h"

#include "view/DecalManager.h"
#include "view/ProjectileCameraAnimator.h"
#include "view/particles/ParticleManager.h"

#include <IGUIInOutFader.h>

namespace
{
// The flash starts as a faint red and fades out to clear red.
constexpr irr::u32 kDamageFlashFrom = 0x64FF0000;
constexpr irr::u32 kDamageFlashTo = 0x00FF0000;
constexpr irr::u32 kDamageFlashMs = 750;
} // namespace

void View::addProjectileTrail(irr::scene::ISceneNode* node)
{
    if (particleManager && node)
        particleManager->createProjectileTrail(node, irr::core::vector3df(0.f, 0.f, 0.f));
}

irr::core::vector3df View::getTerrainNormal(const irr::core::vector3df& position) const
{
    if (!decalManager)
        return irr::core::vector3df(0.f, 1.f, 0.f);
    return decalManager->getTerrainNormal(position);
}

void View::flashDamage()
{
    // A fade still running (the way into a match, an earlier flash) is left to finish.
    if (!fader || !fader->isReady())
        return;
    fader->setColor(irr::video::SColor(kDamageFlashFrom), irr::video::SColor(kDamageFlashTo));
    fader->fadeIn(kDamageFlashMs);
}

void View::setFollowedProjectile(irr::u32 projectileId)
{
    if (projectileAnimator)
        projectileAnimator->setFollowedProjectile(projectileId);
}
