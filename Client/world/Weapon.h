#pragma once

#include "world/Projectile.h"

// A gun: a clip of shots, a reload in milliseconds of frame time, and the template projectile
// that every shot clones. The primary reloads when its clip runs empty; the secondary when the
// server says so, and counts down only while its reloading flag is set.
class Weapon : public TankPart
{
public:
    static constexpr irr::s32 kDefaultReloadTimeMs = 1000;

    Weapon();
    // Takes ownership of the template; a null template gets a default projectile.
    Weapon(irr::s32 reloadTimeMs, irr::s32 clipSize, std::unique_ptr<Projectile> projectileTemplate);

    std::unique_ptr<TankPart> clone() const override;

    // One shot out of the clip: an empty clip starts the reload (countdown = reload time,
    // reload start = tickMs); shots left keep the reload start at 0. Callers check that a
    // shot is allowed.
    void fireShot(irr::u32 tickMs) { spend(1, tickMs); }
    // The clip falls by amount (shots; the secondary's clip counts milliseconds of fire),
    // with the reload rules of fireShot.
    void spend(irr::s32 amount, irr::u32 tickMs);
    // Counts a running reload down by elapsedMs; at 0 or below the clip is refilled and the
    // firing and reloading flags cleared. Returns true when the reload ended.
    bool advanceReload(irr::s32 elapsedMs);
    // The server's secondary reload: countdown from the reload time, or an immediate refill
    // when the reload time is below 1 ms.
    void startReload();
    // Ready to fire again: full clip, no countdown, not firing, not reloading.
    void refill();

    irr::s32 getReloadTime() const { return reloadTimeMs; }
    void setReloadTime(irr::s32 ms) { reloadTimeMs = ms; }
    irr::s32 getReloadCountdown() const { return reloadCountdownMs; }
    void setReloadCountdown(irr::s32 ms) { reloadCountdownMs = ms; }
    irr::s32 getClipSize() const { return clipSize; }
    irr::s32 getAmmunition() const { return ammunition; }
    void setAmmunition(irr::s32 shots) { ammunition = shots; }
    Projectile* getTemplate() const { return projectileTemplate.get(); }
    bool isFiring() const { return firing; }
    void setFiring(bool value) { firing = value; }
    bool isReloading() const { return reloading; }
    void setReloading(bool value) { reloading = value; }
    irr::u32 getReloadStartTick() const { return reloadStartTickMs; }

private:
    irr::s32 reloadTimeMs = kDefaultReloadTimeMs;
    irr::s32 reloadCountdownMs = 0;
    irr::s32 clipSize = 1;
    irr::s32 ammunition = 1;
    std::unique_ptr<Projectile> projectileTemplate;
    bool firing = false;
    bool reloading = false;
    irr::u32 reloadStartTickMs = 0;
};
