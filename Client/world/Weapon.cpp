/*
 * Keeps a gun's clip and reload state: spend drains the clip and, once it is empty, arms the
 * countdown that advanceReload runs down to a refill, while startReload arms it directly.
 */
#include "world/Weapon.h"

Weapon::Weapon() : projectileTemplate(std::make_unique<Projectile>()) {}

Weapon::Weapon(irr::s32 reloadTimeMs, irr::s32 clipSize, std::unique_ptr<Projectile> projectileTemplate)
    : reloadTimeMs(reloadTimeMs), clipSize(clipSize), ammunition(clipSize),
      projectileTemplate(projectileTemplate ? std::move(projectileTemplate) : std::make_unique<Projectile>())
{
}

std::unique_ptr<TankPart> Weapon::clone() const
{
    // The copy gets its own clone of the template and starts with a full clip rather than this
    // weapon's ammunition, flags or countdown.
    auto copy = std::make_unique<Weapon>(reloadTimeMs, clipSize, clonePart(*projectileTemplate));
    copy->setIndex(getIndex());
    return copy;
}

void Weapon::spend(irr::s32 amount, irr::u32 tickMs)
{
    ammunition -= amount;
    firing = true;
    if (ammunition > 0)
    {
        // While shots remain the reload start stays 0, which reads as no reload running.
        reloadStartTickMs = 0;
        return;
    }
    reloadCountdownMs = reloadTimeMs;
    reloadStartTickMs = tickMs;
}

bool Weapon::advanceReload(irr::s32 elapsedMs)
{
    reloadCountdownMs -= elapsedMs;
    if (reloadCountdownMs > 0)
        return false;
    refill();
    return true;
}

void Weapon::startReload()
{
    reloading = true;
    reloadCountdownMs = reloadTimeMs;
    if (reloadTimeMs < 1)
        refill();
}

void Weapon::refill()
{
    reloadCountdownMs = 0;
    firing = false;
    reloading = false;
    ammunition = clipSize;
}
