#pragma once

#include <irrTypes.h>
#include <vector3d.h>

#include <cstddef>
#include <cstdint>

class Player;
class Projectile;
class Tank;
class World;
struct PartInfo;

namespace irr
{
namespace scene
{
class ISceneManager;
}
namespace video
{
class ITexture;
}
} // namespace irr

// The steps that the weapon, damage and score messages share: catalogue sounds,
// the saturating damage, the side a hit came from, and the effects that outlive a shell.
// Main thread only, like the match code that uses them.

// Where the tank's platform is in the world now; the origin without a platform node.
irr::core::vector3df platformPosition(const Tank& tank);

// The sound path at index in the entry's list, or none past its end (a kit without
// sounds) or without an entry.
const char* catalogueSound(const PartInfo* entry, std::size_t index);

// Hit points after damage, never below 0: counted in 64 bits, so no damage of 2^31 or
// more can wrap round into a gain.
irr::s32 hitPointsAfterDamage(irr::s32 hitPoints, uint32_t damage);

// The hit-side indicator's rotation for the heading from the attacker to the own tank
// relative to the barrel (degrees, any value): the angle is truncated to whole degrees and
// taken modulo 360, then 316..45 gives 180 (from ahead), 46..135 gives 90, 136..225 gives
// 0 (from behind) and 226..315 gives 270.
irr::f32 hitSideAngle(irr::f32 relativeHeadingDeg);

// A shell about to go keeps its smoke: particle systems under its node move under the
// scene's root (their particles fade where they are) and its sound nodes are queued for
// deletion.
void takeEffectsOff(Projectile& projectile, irr::scene::ISceneManager& scene);

// The secondary weapon's "fire" sound at this base volume (0 silences it at once); nothing
// without such a weapon or sound.
void setSecondaryFireVolume(const Tank& tank, irr::f32 volume);
// A burst starts: the "fire" sound is heard at the sound volume, or, while that is 0 (the
// tank workshop), as soon as the volume comes back.
void soundSecondaryFire(const Tank& tank, irr::f32 soundVolume);
